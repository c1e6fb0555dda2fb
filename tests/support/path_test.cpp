#include "support/path.h"

#include <gtest/gtest.h>
#include <string>

#include "support/codepage.h"

namespace lm {
namespace {

using PathFunction = void (*)(char*, const char*);

std::string Apply(PathFunction f, const std::string& path) {
    std::string out(path.size() + 1, '\x7F');
    f(out.data(), path.c_str());
    return std::string(out.c_str());
}

struct PathCase {
    const char* path;
    const char* fileName;
    const char* extension;
    const char* directory;
};

void CheckAll(const PathCase& c) {
    EXPECT_EQ(Apply(FileNameOf, c.path), c.fileName) << c.path;
    EXPECT_EQ(Apply(ExtensionOf, c.path), c.extension) << c.path;
    EXPECT_EQ(Apply(DirectoryOf, c.path), c.directory) << c.path;
}

TEST(PathFunctions, TakeAsciiPathsApart) {
    const PathCase cases[] = {
        {"C:\\dir\\a.c", "a.c", "c", "C:\\dir"},
        {"C:/dir/a.c", "a.c", "c", "C:/dir"},
        {"C:\\dir/a.c", "a.c", "c", "C:\\dir"},
        {"a.c", "a.c", "c", "a.c"},
        {"C:\\dir\\", "", "", "C:\\dir"},
        {"", "", "", ""},
        {"a.tar.gz", "a.tar.gz", "gz", "a.tar.gz"},
        {"README", "README", "", "README"},
        {"x.", "x.", "", "x."},
        {"C:\\old.src\\Makefile", "Makefile", "src\\Makefile", "C:\\old.src"},
        {"C:\\src\\a.c", "a.c", "c", "C:\\src"},
        {"C:\\a.c", "a.c", "c", "C:"},
        {"\\a.c", "a.c", "c", ""},
    };
    for (const PathCase& c : cases) CheckAll(c);
}

// 表 is 0x95 0x5C in code page 932: its second byte is a backslash.
TEST(PathFunctions, NeverSplitAShiftJisCharacter) {
    ASSERT_EQ(UseAnsiCodePage(932), 0)
        << "the ANSI code page must be 932 (LANG=ja_JP.UTF-8 under Wine)";
    const PathCase cases[] = {
        {"\x95\x5C\\a.c", "a.c", "c", "\x95\x5C"},
        {"ab\x95\x5C", "ab\x95\x5C", "", "ab\x95\x5C"},
        {"C:\\\x95\x5C\\\x95\x5C.c", "\x95\x5C.c", "c", "C:\\\x95\x5C"},
        {"\x95\x5C\x95\x5C", "\x95\x5C\x95\x5C", "", "\x95\x5C\x95\x5C"},
        // A lone lead byte at the end counts as one byte.
        {"a\\b\x95", "b\x95", "", "a"},
        // Katakana (one byte each in 932) next to a separator.
        {"\xB1\\\xB2.c", "\xB2.c", "c", "\xB1"},
    };
    for (const PathCase& c : cases) CheckAll(c);
    UseAnsiCodePage(65001);  // back to UTF-8 in the POSIX build; Windows keeps its own
}

TEST(AddTrailingSeparator, AddsABackslashOnlyWhereNeeded) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"C:\\src", "C:\\src\\"},
        {"C:\\src\\", "C:\\src\\"},
        {"C:/src/", "C:/src/"},
        {"", ""},
        {"a", "a\\"},
    };
    for (const Case& c : cases) {
        char buffer[16] = {};
        std::string(c.in).copy(buffer, sizeof buffer - 1);
        AddTrailingSeparator(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
}

// 機 能 表 ソ 十 予 申 end in the byte 0x5C under code page 932, and are no
// separator: the test steps by whole characters.
TEST(AddTrailingSeparator, StepsByWholeCharacters) {
    ASSERT_EQ(UseAnsiCodePage(932), 0);
    struct Case {
        const char* in;
        const char* out;
        bool endsInSeparator;
    } cases[] = {
        {"\x8B\x40\x94\x5C", "\x8B\x40\x94\x5C\\", false},  // 機能
        {"a\\\x95\x5C", "a\\\x95\x5C\\", false},            // a\表
        {"\x83\x5C", "\x83\x5C\\", false},                  // ソ
        {"\x8F\x5C", "\x8F\x5C\\", false},                  // 十
        {"\x97\x5C", "\x97\x5C\\", false},                  // 予
        {"\x90\x5C", "\x90\x5C\\", false},                  // 申
        {"\x95\x5C\\", "\x95\x5C\\", true},                 // 表\ (its own)
        {"\x95\x5C/", "\x95\x5C/", true},
        {"\xB1\\", "\xB1\\", true},  // one-byte katakana
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndsInSeparator(c.in), c.endsInSeparator) << c.in;
        char buffer[16] = {};
        std::string(c.in).copy(buffer, sizeof buffer - 1);
        AddTrailingSeparator(buffer);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    UseAnsiCodePage(65001);
}

TEST(IsAbsolutePath, KnowsDrivesRootsAndShares) {
    for (const char* p : {"C:\\a.c", "c:a.c", "\\a.c", "/a.c", "\\\\srv\\share\\a.c"})
        EXPECT_TRUE(IsAbsolutePath(p)) << p;
    for (const char* p : {"a.c", ".\\a.c", "..\\a.c", "1:a.c", "", "\x95\x5C\\a.c"})
        EXPECT_FALSE(IsAbsolutePath(p)) << p;
}

// "." dropped, "x\.." cancelled, the root kept, letters folded only as
// whole one-byte characters: 表 (95 5C) holds no separator and ア (83 41)
// no letter.
TEST(NormalPath, TakesOutDotsAndFoldsWholeCharacters) {
    ASSERT_EQ(UseAnsiCodePage(932), 0);
    const struct {
        const char* in;
        const char* kept;    // separator "\", case kept
        const char* folded;  // separator "/", folded
    } cases[] = {
        {"a\\b.c", "a\\b.c", "A/B.C"},
        {".\\sub\\..\\a.c", "a.c", "A.C"},
        {"..\\own\\.\\a.c", "..\\own\\a.c", "../OWN/A.C"},
        {"a\\..\\..\\b", "..\\b", "../B"},
        {"C:\\x\\..\\..\\y", "C:\\y", "C:/Y"},
        {"c:/x//y/", "c:\\x\\y", "C:/X/Y"},
        {"/w/own/../own/a.c", "\\w\\own\\a.c", "/W/OWN/A.C"},
        {"\\\\srv\\share\\..\\a", "\\\\srv\\a", "//SRV/A"},
        {"\x95\x5C\\..\\a", "a", "A"},
        {"\x95\x5C\\a\\..\\b", "\x95\x5C\\b", "\x95\x5C/B"},
        {"\x83\x41\x83\x61.c", "\x83\x41\x83\x61.c", "\x83\x41\x83\x61.C"},
        {"", "", ""},
        {".", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NormalPath(c.in, '\\', false), c.kept) << c.in;
        EXPECT_EQ(NormalPath(c.in, '/', true), c.folded) << c.in;
    }
    UseAnsiCodePage(65001);
}

}  // namespace
}  // namespace lm
