#include <errno.h>
#include <string.h>

#include "support/system_error.h"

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

// strerror_r comes in two forms: the GNU one returns the text, the POSIX
// one fills the buffer.
[[maybe_unused]] const char* TextOf(int result, const char* buffer) {
    return result == 0 ? buffer : "";
}
[[maybe_unused]] const char* TextOf(const char* result, const char*) {
    return result;
}

}  // namespace

std::string SystemErrorText(std::uint32_t code) {
    for (const ReasonRow& row : kReasonRows) {
        if (static_cast<std::uint32_t>(row.error) == code) return row.text;
    }
    // Any other cause in the system's own words.
    char buffer[256] = "";
    std::string text = TextOf(strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    if (text.empty()) text = "error " + std::to_string(code);
    return text;
}

}  // namespace lm
