/*
 * Runs ListDirectory on real temporary trees and checks both the outcome it returns and the
 * entries it leaves in the caller's vector. Names splits those entries into files and directories
 * and sorts them, so no test depends on the order of a listing. Where names hold 0x5C bytes, the
 * CodePageScope comes before the TempDir, so that files are made and listed under the same code
 * page.
 */
#include "support/dir_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/temp_dir.h"

namespace lm {
namespace {

std::vector<std::string> Names(const std::vector<DirEntry>& entries, bool directories) {
    std::vector<std::string> names;
    for (const DirEntry& e : entries) {
        if (e.directory == directories) names.push_back(e.name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Names with 0x5C second bytes are written under code page 932, where they
// are whole characters (the POSIX build emulates it).
TEST(ListDirectory, ListsFilesAndDirectoriesWithoutDots) {
    test::CodePageScope scope(kCodePageShiftJis);
    ASSERT_TRUE(scope.Active());
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.c", "x"));
    ASSERT_TRUE(dir.Write(".hidden", ""));
    ASSERT_TRUE(dir.Write("sub/b.c", "y"));
    ASSERT_TRUE(dir.MakeDir("empty"));
    // 表 and ソ end in the byte 0x5C; in the POSIX build they are plain bytes.
    ASSERT_TRUE(dir.Write("\x95\x5C\x83\x5C.c", ""));
    std::vector<DirEntry> entries;
    // The second round passes the vector still filled from the first: a listing that appended
    // would give each name twice.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(ListDirectory(dir.Path(), entries), ListOutcome::kListed);
        EXPECT_EQ(Names(entries, false),
                  (std::vector<std::string>{".hidden", "a.c", "\x95\x5C\x83\x5C.c"}));
        EXPECT_EQ(Names(entries, true), (std::vector<std::string>{"empty", "sub"}));
    }
    ASSERT_EQ(ListDirectory(dir.Join("empty"), entries), ListOutcome::kListed);
    EXPECT_TRUE(entries.empty());
    // A path that already ends in a separator lists the same: three files and two directories make
    // 5, and sub/b.c is not among them because the listing does not descend.
    ASSERT_EQ(ListDirectory(dir.Path() + NativeSeparator(), entries), ListOutcome::kListed);
    EXPECT_EQ(entries.size(), 5u);
}

TEST(ListDirectory, TellsAMissingDirectory) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("file.c", "x"));
    // Three entries beforehand, so that the empty vector afterwards shows the failed call cleared
    // it.
    std::vector<DirEntry> entries(3);
    EXPECT_EQ(ListDirectory(dir.Join("missing"), entries), ListOutcome::kNotFound);
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(ListDirectory(dir.Join("file.c"), entries), ListOutcome::kListed);
}

TEST(ListDirectory, ListsADirectoryWhoseNameEndsInA5CByte) {
    test::CodePageScope scope(kCodePageShiftJis);
    ASSERT_TRUE(scope.Active());
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("\x95\x5C/\x94\x5C.c", "x"));
    std::vector<DirEntry> entries;
    ASSERT_EQ(ListDirectory(dir.Join("\x95\x5C"), entries), ListOutcome::kListed);
    EXPECT_EQ(Names(entries, false), (std::vector<std::string>{"\x94\x5C.c"}));
}

}  // namespace
}  // namespace lm
