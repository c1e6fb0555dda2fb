#include "support/open_probe.h"

#include <gtest/gtest.h>
#include <string>

#include "support/system_error.h"
#include "tests/common/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace lm {
namespace {

#ifdef _WIN32
constexpr std::uint32_t kAbsent = ERROR_FILE_NOT_FOUND;
constexpr std::uint32_t kNoPath = ERROR_PATH_NOT_FOUND;
constexpr std::uint32_t kDenied = ERROR_ACCESS_DENIED;
#else
constexpr std::uint32_t kAbsent = ENOENT;
constexpr std::uint32_t kNoPath = ENOENT;  // a missing directory on the way
constexpr std::uint32_t kDenied = EISDIR;  // a directory, read as a file
#endif

// Every cause a chosen project meets, with names whose second byte is 0x5C.
TEST(ProbeOpen, GivesTheCauseOfEachFailure) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("表.dsp", "SOURCE=a.c\r\n"));
    ASSERT_TRUE(dir.MakeDir("能.dsp"));
    const struct {
        std::string name;
        std::uint32_t error;
    } cases[] = {
        {"表.dsp", 0},
        {"ソ.dsp", kAbsent},
        {"能.dsp", kDenied},
        {"無い\\表.dsp", kNoPath},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProbeOpen(dir.Join(c.name).c_str()), c.error) << c.name;
    }
}

#ifdef _WIN32
// Held by another program that shares nothing: locked.
TEST(ProbeOpen, ALockedFileIsASharingViolation) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("表.dsp", "SOURCE=a.c\r\n"));
    std::string path = dir.Join("表.dsp");
    HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ProbeOpen(path.c_str()), static_cast<std::uint32_t>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    EXPECT_EQ(ProbeOpen(path.c_str()), 0u);
}

// The system's own texts, as FormatMessage gives them, without the line end.
TEST(SystemErrorText, IsTheSystemsMessageWithoutItsLineEnd) {
    for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED,
                       ERROR_SHARING_VIOLATION}) {
        char buffer[512] = {};
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, buffer, sizeof buffer, nullptr);
        ASSERT_GT(n, 0u) << code;
        std::string expected(buffer, n);
        while (!expected.empty() &&
               (expected.back() == '\n' || expected.back() == '\r' || expected.back() == ' '))
            expected.pop_back();
        EXPECT_EQ(SystemErrorText(code), expected) << code;
        EXPECT_FALSE(expected.empty()) << code;
    }
}
#else
// The causes in the words a Japanese Windows gives them.
TEST(SystemErrorText, SaysTheUsualCausesAsWindowsDoes) {
    const struct {
        std::uint32_t error;
        const char* text;
    } cases[] = {
        {ENOENT, "指定されたファイルが見つかりません。"},
        {ENOTDIR, "指定されたパスが見つかりません。"},
        {EACCES, "アクセスが拒否されました。"},
        {EPERM, "アクセスが拒否されました。"},
        {EISDIR, "アクセスが拒否されました。"},
        {EBUSY, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"},
        {ETXTBSY, "プロセスはファイルにアクセスできません。別のプロセスが使用中です。"},
        {ENAMETOOLONG, "ファイル名または拡張子が長すぎます。"},
    };
    for (const auto& c : cases) EXPECT_EQ(SystemErrorText(c.error), c.text) << c.error;
    // Any other cause in the system's words, never nothing.
    EXPECT_NE(SystemErrorText(EIO), "");
}
#endif

}  // namespace
}  // namespace lm
