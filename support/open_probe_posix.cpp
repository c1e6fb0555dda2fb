#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/open_probe.h"

namespace lm {
namespace {

// The causes a user meets, in the words a Japanese Windows says them (the
// messages of ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_SHARING_VIOLATION, ERROR_FILENAME_EXCED_RANGE, ERROR_OUTOFMEMORY and
// ERROR_TOO_MANY_OPEN_FILES), so that both builds give one reason. A
// directory opened as a file is denied there.
struct ReasonRow {
    int error;
    const char* text;
};

constexpr ReasonRow kReasonRows[] = {
    {ENOENT, "指定されたファイルが見つかりません。"},
    {ENOTDIR, "指定されたパスが見つかりません。"},
    {EACCES, "アクセスが拒否されました。"},
    {EPERM, "アクセスが拒否されました。"},
    {EISDIR, "アクセスが拒否されました。"},
    {EROFS, "アクセスが拒否されました。"},
    {EBUSY, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"},
    {ETXTBSY, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"},
    {ENAMETOOLONG, "ファイル名または拡張子が長すぎます。"},
    {ENOMEM, "この操作を完了するのに十分な記憶域がありません。"},
    {EMFILE, "システムはファイルを開くことができません。"},
    {ENFILE, "システムはファイルを開くことができません。"},
};

}  // namespace

std::uint32_t ProbeOpen(const char* nativePath) {
    int fd = open(nativePath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return static_cast<std::uint32_t>(errno);
    // A directory opens here; reading it says what it is.
    char byte;
    std::uint32_t error = read(fd, &byte, 1) < 0 ? static_cast<std::uint32_t>(errno) : 0;
    close(fd);
    return error;
}

std::string SystemErrorText(std::uint32_t code) {
    if (code == 0) return std::string();
    for (const ReasonRow& row : kReasonRows) {
        if (static_cast<std::uint32_t>(row.error) == code) return row.text;
    }
    // Any other cause in the system's own words.
    return std::strerror(static_cast<int>(code));
}

}  // namespace lm
