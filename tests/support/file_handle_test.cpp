/*
 * Drives FileHandle over small files in a temporary directory: opening, size, reads in sequence
 * and at an offset, and closing. OpenRead and OpenForCount hand back a native handle that
 * NativeFileTraits::IsValid judges, while OpenToCount gives an OpenOutcome. Read failures are
 * brought about by a FileFaultPlan, which has to be set before the file is opened.
 */
#include "support/file_handle.h"

#include <gtest/gtest.h>
#include <string>

#include "support/file_faults.h"
#include "tests/common/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#endif

namespace lm {
namespace {

TEST(FileHandle, ReadsAWholeFile) {
    test::TempDir dir;
    // The length is given because the text holds a zero byte: 5 + 1 + 5 = 11, where a plain
    // literal would end after "hello".
    ASSERT_TRUE(dir.Write("a.txt", std::string("hello\0world", 11)));
    FileHandle f;
    ASSERT_TRUE(NativeFileTraits::IsValid(f.OpenRead(dir.Join("a.txt").c_str())));
    ASSERT_EQ(f.Size(), 11u);
    char buffer[16] = {};
    ASSERT_EQ(f.Read(buffer, 11), 0);
    EXPECT_EQ(f.BytesRead(), 11u);
    EXPECT_EQ(std::string(buffer, 11), std::string("hello\0world", 11));
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(f.IsOpen());
    // A second Close finds nothing open and says so with 1.
    EXPECT_EQ(f.Close(), 1);
}

TEST(FileHandle, ReadAtTheEndDeliversWhatThereIs) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.txt", "abc"));
    FileHandle f;
    ASSERT_TRUE(NativeFileTraits::IsValid(f.OpenForCount(dir.Join("a.txt").c_str())));
    char buffer[16] = {};
    // Asking for 10 bytes of 3 is still a success (0); only BytesRead tells that fewer came.
    ASSERT_EQ(f.Read(buffer, 10), 0);
    EXPECT_EQ(f.BytesRead(), 3u);
}

// A read at an offset gives the bytes from there, up to the count or the
// end, in any order of reads; a planned failure strikes a read that
// reaches its byte, after the bytes before it.
TEST(FileHandle, ReadsAPieceAtAnOffset) {
#if defined(_WIN32)
    const std::uint32_t kDiskError = ERROR_CRC;
#else
    const std::uint32_t kDiskError = EIO;
#endif
    std::string text;
    // The letters repeat every 23 bytes, which does not divide a block size: a read 4096 bytes off
    // would be two letters out (4096 = 178 * 23 + 2) and show in the comparison.
    for (int i = 0; i < 10000; ++i) text += static_cast<char>('a' + i % 23);
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.c", text));
    // From 4096 a file of 10000 bytes has 5904 left, so 8192 asked gives 5904 and succeeds, and an
    // offset past the end succeeds with 0. With a failure after 50, the read of 40 to 49 passes,
    // while 0 to 99 gives 50 bytes and fails.
    const struct {
        std::uint64_t offset;
        std::size_t count;
        std::uint64_t failAfter;  // 0: no failure planned
        bool ok;
        std::size_t got;
    } cases[] = {
        {9000, 500, 0, true, 500},        {0, 4096, 0, true, 4096},
        {9999, 10, 0, true, 1},           {10000, 10, 0, true, 0},
        {12000, 10, 0, true, 0},          {4096, 8192, 0, true, 5904},
        {0, 100, 50, false, 50},          {100, 100, 50, false, 0},
        {40, 10, 50, true, 10},           {5000, 5000, 10000, true, 5000},
        {5000, 5001, 10000, false, 5000},
    };
    for (const auto& c : cases) {
        const std::string what = "at " + std::to_string(c.offset) + ", " + std::to_string(c.count) +
                                 " bytes, failing after " + std::to_string(c.failAfter);
        FileFaultPlan plan;
        plan.pathPart = "a.c";
        plan.readError = kDiskError;
        plan.readAfter = c.failAfter;
        if (c.failAfter != 0) PlanFileFaults(&plan);
        FileHandle f;
        OpenOutcome opened = f.OpenToCount(dir.Join("a.c").c_str());
        // The plan is withdrawn before the read that it must strike, so the handle has to take it
        // up at opening. Doing this ahead of the ASSERT also keeps an early return from leaving a
        // pointer to a plan that is gone.
        PlanFileFaults(nullptr);
        ASSERT_EQ(opened, OpenOutcome::kOpened) << what;
        std::string buffer(c.count, '\0');
        // No case expects 99999, so a call that leaves the count unset is noticed.
        std::size_t got = 99999;
        std::uint32_t error = 0;
        bool ok = f.ReadPieceAt(c.offset, &buffer[0], c.count, &got, &error);
        EXPECT_EQ(ok, c.ok) << what;
        ASSERT_EQ(got, c.got) << what;
        EXPECT_EQ(error, ok ? 0u : kDiskError) << what;
        // Without this test the case at 12000 would throw, since substr refuses a start past the
        // end of the text.
        if (got > 0) {
            EXPECT_EQ(buffer.substr(0, got), text.substr(c.offset, got)) << what;
        }
        // A read elsewhere after it is not put off by it.
        std::size_t again = 0;
        EXPECT_TRUE(f.ReadPieceAt(0, &buffer[0], 1, &again, &error)) << what;
        EXPECT_EQ(again, 1u) << what;
        EXPECT_EQ(buffer[0], 'a') << what;
    }
}

TEST(FileHandle, OpensOnlyExistingRegularFiles) {
    test::TempDir dir;
    ASSERT_TRUE(dir.MakeDir("sub"));
    for (const std::string& path : {dir.Join("absent.c"), dir.Join("sub"), std::string()}) {
        FileHandle f;
        EXPECT_FALSE(NativeFileTraits::IsValid(f.OpenRead(path.c_str()))) << path;
        EXPECT_FALSE(f.IsOpen());
        FileHandle g;
        EXPECT_FALSE(NativeFileTraits::IsValid(g.OpenForCount(path.c_str()))) << path;
    }
}

TEST(FileHandle, BackslashesSeparateToo) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("sub/a.c", "x"));
    FileHandle f;
    // On POSIX a backslash is an ordinary character in a name, so there the handle has to turn it
    // into a separator itself.
    EXPECT_TRUE(NativeFileTraits::IsValid(f.OpenRead((dir.Path() + "\\sub\\a.c").c_str())));
}

#if defined(_WIN32)
TEST(FileHandle, AFileHeldOpenCannotBeOpenedAgain) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.c", "x"));
    FileHandle first;
    ASSERT_TRUE(NativeFileTraits::IsValid(first.OpenRead(dir.Join("a.c").c_str())));
    FileHandle second;
    EXPECT_FALSE(NativeFileTraits::IsValid(second.OpenRead(dir.Join("a.c").c_str())));
    // Closing the first handle ends the hold, and the second can be opened although its earlier
    // attempt failed.
    first.Close();
    EXPECT_TRUE(NativeFileTraits::IsValid(second.OpenRead(dir.Join("a.c").c_str())));
}
#endif

TEST(NativeFileTraits, KnowsEveryInvalidValue) {
    EXPECT_FALSE(NativeFileTraits::IsValid(NativeFileTraits::Invalid()));
#if defined(_WIN32)
    // Windows calls report failure with either INVALID_HANDLE_VALUE or null, so both must count as
    // invalid.
    EXPECT_FALSE(NativeFileTraits::IsValid(nullptr));
#endif
}

}  // namespace
}  // namespace lm
