/*
 * Checks how MSBuild item paths are split, unescaped, compared, matched and expanded against a
 * tree on the disk. The string functions run through tables; the name matcher and the path sort
 * are also compared, on random input, with slow plain versions written here. The expansion tests
 * mostly share a fixture that writes a small tree into a temporary directory and expands below its
 * "proj" directory. Where the code page decides the result, a test sets a CodePageScope first and
 * then skips, or expects other results, if that page is not in force. Expanded paths are expected
 * with backslashes on Linux as on Windows.
 */
#include "engine/projects/msbuild_glob.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/temp_dir.h"

namespace lm {
namespace {

using Paths = std::vector<std::string>;

#if defined(_WIN32)
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif
using test::CodePageScope;

// Splitting comes before unescaping, so "a%3Bb.cpp" stays one part with its escape untouched.
// White space around a part goes, line ends included, while spaces inside a name stay, and empty
// parts are dropped: " a.cpp ;\r\n\tb.cpp\r\n; ;;" gives two parts.
TEST(SplitItemPaths, SplitsAtSemicolonsAndTrims) {
    struct Case {
        std::string value;
        Paths parts;
    } cases[] = {
        {"a.cpp", {"a.cpp"}},
        {"a.cpp;b.cpp", {"a.cpp", "b.cpp"}},
        {" a.cpp ;\r\n\tb.cpp\r\n; ;;", {"a.cpp", "b.cpp"}},
        {"a%3Bb.cpp;c", {"a%3Bb.cpp", "c"}},
        {"dir name\\a b.cpp", {"dir name\\a b.cpp"}},
        {"\x95\x5C;\x94\x5C", {"\x95\x5C", "\x94\x5C"}},
        {"", {}},
        {";", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitItemPaths(c.value), c.parts) << c.value;
}

// An escape is a percent sign with two hex digits in either case. Anything else stays as it is: in
// "100%.c%4" neither percent sign has two digits after it.
TEST(UnescapeItemPath, DecodesPercentEscapes) {
    EXPECT_EQ(UnescapeItemPath("a%3Bb%2a%3F%25%20.c"), "a;b*?% .c");
    EXPECT_EQ(UnescapeItemPath("100%.c%4"), "100%.c%4");
    EXPECT_EQ(UnescapeItemPath("%zz%"), "%zz%");
    // HasWildcard takes the text still escaped. Unescaping first would turn "%2A", which stands
    // for a literal star, into a wildcard.
    EXPECT_FALSE(HasWildcard("a%2A.c"));
    EXPECT_TRUE(HasWildcard("a*.c"));
    EXPECT_TRUE(HasWildcard("a?.c"));
}

// The two rows with Scope.Active() hold either way. In code page 932, 0x5C and 0x61 are second
// bytes of a character and stay as they are; elsewhere 0x5C is a slash equal to "/" and 0x61 folds
// to 0x41, so both pairs compare equal.
TEST(ComparePathsAsWindows, IgnoresAsciiCaseAndSlashKind) {
    CodePageScope scope(kCodePageShiftJis);
    struct Case {
        std::string a;
        std::string b;
        int sign;
    } cases[] = {
        {"Src\\Main.CPP", "src/main.cpp", 0},
        {"a\\b", "a/b", 0},
        {"a", "b", -1},
        {"B", "a", 1},
        {"a", "a\\b", -1},
        {"\x95\x5C", "\x95/", scope.Active() ? 1 : 0},     // 表 is no "\" ending
        {"\x82\x61", "\x82\x41", scope.Active() ? 1 : 0},  // 'Ｂ' and '＠'-row: no case folding
        {"", "", 0},
    };
    for (const auto& c : cases) {
        int r = ComparePathsAsWindows(c.a, c.b);
        // Reduces the result to -1, 0 or 1, as the table asks for the sign and not for a certain
        // value.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
        EXPECT_EQ(SamePathAsWindows(c.a, c.b), c.sign == 0);
    }
}

// "**" stands for any number of directories, none included, so "src\**\*.c" takes "src\a.c". "."
// and ".." steps are resolved before matching: "src\..\lib\*.c" takes "lib\a.c". An escaped star
// matches just a star, and "*" does not match an empty path.
TEST(MatchesItemPath, MatchesAsMsbuildDoes) {
    struct Case {
        const char* itemPath;
        const char* path;
        bool match;
    } cases[] = {
        {"*.cpp", "a.cpp", true},
        {"*.cpp", "A.CPP", true},
        {"*.cpp", "a.cppx", false},
        {"*.cpp", "sub\\a.cpp", false},
        {"a?.c", "ab.c", true},
        {"a?.c", "a.c", false},
        {"a?.c", "abc.c", false},
        {"*.*", "Makefile", true},
        {"*.*", "a.b.c", true},
        {"**", "a", true},
        {"**\\*.c", "a.c", true},
        {"**\\*.c", "x\\y\\a.c", true},
        {"src\\**\\*.c", "src\\a.c", true},
        {"src\\**\\*.c", "src/x/a.c", true},
        {"src/**/gen/*.c", "src\\x\\gen\\a.c", true},
        {"src\\**\\gen\\*.c", "src\\x\\a.c", false},
        {"**\\**\\*.c", "a\\b\\c\\d.c", true},
        {".\\src\\*.c", "src\\a.c", true},
        {"src\\..\\lib\\*.c", "lib\\a.c", true},
        {"..\\shared\\*.c", "..\\shared\\a.c", true},
        {"a%2A.c", "a*.c", true},
        {"a%2A.c", "ab.c", false},
        {"*", "", false},
        {"*a*b*c*", "xxaxxbxxcxx", true},
        {"*a*b*c*", "xxaxxcxxbxx", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesItemPath(c.itemPath, c.path), c.match) << c.itemPath << " " << c.path;
    }
}

// A Japanese name is matched by whole characters: "?" takes 表 whole,
// and its second byte (0x5C) separates nothing.
TEST(MatchesItemPath, StepsByWholeCharacters) {
    CodePageScope scope(kCodePageShiftJis);
    // The byte strings below are single characters in 932 alone; in another page their 0x5C would
    // be a separator and the expectations would not hold.
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    EXPECT_TRUE(MatchesItemPath("?.c", "\x95\x5C.c"));
    EXPECT_TRUE(MatchesItemPath("\x95\x5C\\*.c", "\x95\x5C\\\x94\x5C.c"));
    EXPECT_TRUE(MatchesItemPath("*\\?.c", "\x95\x5C\\\x83\x5C.c"));
    // The path holds the byte 0x5C three times, but two of them are second bytes. One separator is
    // left, and this pattern needs two.
    EXPECT_FALSE(MatchesItemPath("*\\*\\*.c", "\x95\x5C\\\x83\x5C.c"));
    EXPECT_FALSE(MatchesItemPath("??.c", "\x95\x5C.c"));
    // Trail bytes that look like letters are not case-folded.
    EXPECT_FALSE(MatchesItemPath("\x82\x61.c", "\x82\x41.c"));
}

// A plain matcher of one name: both taken apart into characters, then
// every way a "*" can end tried.
bool MatchesPlainly(const std::vector<std::string>& pattern, std::size_t pi,
                    const std::vector<std::string>& name, std::size_t ni) {
    // A used-up pattern matches only a used-up name; without this "a" would match "ab".
    if (pi == pattern.size()) return ni == name.size();
    if (pattern[pi] == "*") {
        // k runs up to and including name.size(), so a star can take nothing, or all that is left.
        for (std::size_t k = ni; k <= name.size(); ++k) {
            if (MatchesPlainly(pattern, pi + 1, name, k)) return true;
        }
        return false;
    }
    // This has to come after the star: with pattern "a*" and name "a", the star still has to match
    // the empty rest.
    if (ni == name.size()) return false;
    const std::string& p = pattern[pi];
    const std::string& c = name[ni];
    // Case is folded just between single ASCII bytes. A two-byte character matches itself or "?",
    // so "\x82\x61" and "\x82\x41" differ although their second bytes are "a" and "A".
    bool same = p == "?" || p == c ||
                (p.size() == 1 && c.size() == 1 &&
                 std::toupper(static_cast<unsigned char>(p[0])) ==
                     std::toupper(static_cast<unsigned char>(c[0])) &&
                 static_cast<unsigned char>(p[0]) < 0x80);
    return same && MatchesPlainly(pattern, pi + 1, name, ni + 1);
}

// Splits by the code page in force, so the caller sets its CodePageScope first.
std::vector<std::string> CharactersOf(const std::string& text) {
    std::vector<std::string> chars;
    for (const char* p = text.c_str(); *p != '\0';) {
        const char* next = NextChar(p);
        // Goes on by at least one byte, so the loop ends even if NextChar does not advance.
        if (next <= p) next = p + 1;
        chars.emplace_back(p, next);
        p = next;
    }
    return chars;
}

class MatchNameTest : public ::testing::TestWithParam<unsigned> {};

// Random patterns of one name against random names, in characters that
// differ in case and (in code page 932) whose second byte is 0x5C: the
// item path matcher agrees with the plain one.
TEST_P(MatchNameTest, MatchesAsThePlainMatcherDoes) {
    CodePageScope scope(GetParam());
    if (!scope.Active()) GTEST_SKIP() << "code page " << GetParam() << " not in force";
    bool sjis = GetParam() == kCodePageShiftJis;
    std::vector<std::string> alphabet = {"a", "A", "b", ".", "_", "\x82\x61", "\x82\x41"};
    // These pieces are added for 932 only: in another page their 0x5C is a backslash, which parts
    // names, and the plain matcher knows a single name.
    if (sjis) {
        for (const char* c : {"\x95\x5C", "\x83\x5C", "\x95\x5C\x95\x5C"}) alphabet.push_back(c);
    }
    // A fixed seed, and "%" in place of a library distribution, whose results differ between
    // standard libraries, keep the cases the same from run to run.
    std::mt19937 random(17);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int matched = 0;
    for (int round = 0; round < 40000; ++round) {
        std::string name;
        for (std::size_t n = 1 + pick(6); n > 0; --n) name += alphabet[pick(alphabet.size())];
        std::string pattern;
        for (std::size_t n = 1 + pick(5); n > 0; --n) {
            // Three numbers beyond the alphabet choose the wildcards, with a star twice as likely
            // as "?". With 7 pieces, 0 to 6 are letters, 7 is "?", and 8 and 9 are "*".
            std::size_t k = pick(alphabet.size() + 3);
            pattern += k < alphabet.size() ? alphabet[k] : (k == alphabet.size() ? "?" : "*");
        }
        // "*.*" takes names without a dot as well, "**" any number of
        // names, and "." and ".." are steps, not names.
        if (pattern == "*.*" || pattern.find("**") != std::string::npos) continue;
        if (name == "." || name == ".." || pattern == "." || pattern == "..") continue;
        std::vector<std::string> p = CharactersOf(pattern);
        bool expected = MatchesPlainly(p, 0, CharactersOf(name), 0);
        matched += expected ? 1 : 0;
        ASSERT_EQ(MatchesItemPath(pattern, name), expected) << pattern << " " << name;
    }
    // Guards the test itself: if hardly any pair matched, the two matchers would agree merely by
    // both saying no.
    EXPECT_GT(matched, 1000);
}

INSTANTIATE_TEST_SUITE_P(CodePages, MatchNameTest,
                         ::testing::Values(kCodePageUtf8, kCodePageShiftJis));

// A tree on the disk, the same for every code page: names are bytes.
class ExpandItemPathTest : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        // Held in a member and not in a local, so that the code page stays set through the test
        // body after SetUp returns.
        scope_ = std::make_unique<CodePageScope>(GetParam());
        // A skip in SetUp also keeps the test body from running, so the tests need no check of
        // their own.
        if (!scope_->Active()) GTEST_SKIP() << "code page " << GetParam() << " not in force";
        for (const char* file : {"a.cpp", "B.CPP", "c.h", "readme", "src/main.cpp", "src/util.cpp",
                                 "src/x.txt", "src/deep/one/two.cpp", "src/gen/g.cpp", "obj/o.cpp",
                                 "lib/lib.cpp", "shared/s.cpp"}) {
            ASSERT_TRUE(dir_.Write(std::string("proj/") + file, "x"));
        }
        ASSERT_TRUE(dir_.MakeDir("proj/empty"));
        ASSERT_TRUE(dir_.MakeDir("proj/dir.cpp"));  // a directory is never a file
        // The base lies one level below the temporary directory, which lets "..\proj\lib\*.cpp"
        // climb out and come back in.
        base_ = dir_.Join("proj");
    }

    // For legal item paths: the outcome must be kExpanded with a wildcard and kLiteral without
    // one. Tests of illegal paths call ExpandItemPath themselves, as kIllegal would fail here.
    Paths Expand(const std::string& itemPath, const Paths& excludes = {}, unsigned threads = 1) {
        GlobResult r = ExpandItemPath(base_, itemPath, excludes, nullptr, threads);
        // EXPECT and not ASSERT, which returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_EQ(r.outcome, HasWildcard(itemPath) ? GlobOutcome::kExpanded : GlobOutcome::kLiteral)
            << itemPath;
        return r.paths;
    }

    // Members are destroyed in reverse order, so being first keeps the code page set until dir_ is
    // gone.
    std::unique_ptr<CodePageScope> scope_;
    test::TempDir dir_;
    std::string base_;
};

// Results come sorted without regard to case, files and directories mixed, and keep the leading
// part as written: ".\src\m*" gives ".\src\main.cpp". An exclude is one path and is not split
// here, so "src\main.cpp;x" excludes nothing. Excludes apply to literal paths too, as the last row
// shows.
TEST_P(ExpandItemPathTest, ExpandsWildcardsBelowTheBase) {
    struct Case {
        std::string itemPath;
        Paths excludes;
        Paths paths;
    } cases[] = {
        {"*.cpp", {}, {"a.cpp", "B.CPP"}},
        {"*.CPP", {}, {"a.cpp", "B.CPP"}},
        {"?.h", {}, {"c.h"}},
        {"*.*", {}, {"a.cpp", "B.CPP", "c.h", "readme"}},
        {"src\\*.cpp", {}, {"src\\main.cpp", "src\\util.cpp"}},
        {"src/*.cpp", {}, {"src\\main.cpp", "src\\util.cpp"}},
        {".\\src\\m*", {}, {".\\src\\main.cpp"}},
        // The names before the first wildcard are the system's to find:
        // without case on Windows, as written on Linux.
        {"SRC\\*.CPP", {}, kWindows ? Paths{"SRC\\main.cpp", "SRC\\util.cpp"} : Paths{}},
        {"src\\**\\*.cpp",
         {},
         {"src\\deep\\one\\two.cpp", "src\\gen\\g.cpp", "src\\main.cpp", "src\\util.cpp"}},
        {"src\\**",
         {},
         {"src\\deep\\one\\two.cpp", "src\\gen\\g.cpp", "src\\main.cpp", "src\\util.cpp",
          "src\\x.txt"}},
        {"src\\*\\*.cpp", {}, {"src\\gen\\g.cpp"}},
        {"src\\*\\*\\*.cpp", {}, {"src\\deep\\one\\two.cpp"}},
        {"**\\**\\g.cpp", {}, {"src\\gen\\g.cpp"}},
        {"..\\proj\\lib\\*.cpp", {}, {"..\\proj\\lib\\lib.cpp"}},
        {"missing\\*.cpp", {}, {}},
        {"empty\\*", {}, {}},
        // Excludes, with wildcards and in other spellings.
        {"**\\*.cpp",
         {"obj\\**", "src\\**\\*.cpp", "a.cpp"},
         {"B.CPP", "lib\\lib.cpp", "shared\\s.cpp"}},
        {"**\\*.cpp",
         {"OBJ\\O.CPP", ".\\src\\gen\\..\\main.cpp", "**\\two.cpp", "lib/*"},
         {"a.cpp", "B.CPP", "shared\\s.cpp", "src\\gen\\g.cpp", "src\\util.cpp"}},
        {"src\\*.cpp", {"src\\main.cpp;x"}, {"src\\main.cpp", "src\\util.cpp"}},
        // Literal item paths come back as written, found or not.
        {"src\\main.cpp", {}, {"src\\main.cpp"}},
        {"no\\such.cpp", {}, {"no\\such.cpp"}},
        {"a%3Bb.cpp", {}, {"a;b.cpp"}},
        {"src\\main.cpp", {"src\\*.cpp"}, {}},
    };
    for (const auto& c : cases) {
        // One thread runs twice, so a second expansion of the same tree has to give the same
        // answer. Sixteen threads are more than the tree has files.
        for (unsigned threads : {1u, 1u, 2u, 16u})
            EXPECT_EQ(Expand(c.itemPath, c.excludes, threads), c.paths)
                << c.itemPath << " on " << threads << " threads";
    }
}

// A tree of some thousand files at several depths: the walk on many threads
// finds what one thread finds, in the same order, run after run, and what
// the test wrote.
TEST_P(ExpandItemPathTest, AWalkOnManyThreadsFindsWhatOneFinds) {
    Paths written;
    for (int a = 0; a < 12; ++a) {
        for (int b = 0; b < 6; ++b) {
            for (int f = 0; f < 25; ++f) {
                // With b at 0 the files lie directly in the "d" directory, otherwise one level
                // deeper in "e1" to "e5", so files turn up at two depths.
                std::string dir =
                    "tree\\d" + std::to_string(a) + (b == 0 ? "" : "\\e" + std::to_string(b));
                // Every fifth file is a header the pattern must leave out: of 12 * 6 * 25 = 1800
                // files, 1440 are expected.
                std::string name = "f" + std::to_string(f) + (f % 5 == 4 ? ".h" : ".c");
                std::string native = dir + "\\" + name;
                // The disk needs the platform's separator, while the expected path keeps its
                // backslashes.
                for (char& c : native) {
                    if (c == '\\') c = test::NativeSeparator();
                }
                ASSERT_TRUE(
                    dir_.Write("proj" + std::string(1, test::NativeSeparator()) + native, "x"));
                if (f % 5 != 4) written.push_back(dir + "\\" + name);
            }
        }
    }
    Paths one = Expand("tree\\**\\*.c");
    ASSERT_EQ(one.size(), written.size());
    // The files were written in number order, but the expansion sorts by name, which puts "f10.c"
    // before "f2.c".
    std::sort(written.begin(), written.end(), [](const std::string& x, const std::string& y) {
        return ComparePathsAsWindows(x, y) < 0;
    });
    EXPECT_EQ(one, written);
    for (unsigned threads : {2u, 3u, 8u, 16u, 16u}) {
        EXPECT_EQ(Expand("tree\\**\\*.c", {}, threads), one) << threads << " threads";
    }
}

TEST_P(ExpandItemPathTest, ExpandsAbsoluteItemPaths) {
    std::string absolute = base_ + test::NativeSeparator() + "src" + test::NativeSeparator();
    Paths paths = Expand(absolute + "*.cpp");
    std::string written = absolute;
    // An absolute result has backslashes throughout, so on Linux the expected base has its slashes
    // turned as well.
    for (char& c : written) {
        if (c == '/') c = '\\';
    }
    EXPECT_EQ(paths, (Paths{written + "main.cpp", written + "util.cpp"}));
    // An absolute exclude also applies to a relative item path: "src" followed by "..\a.cpp" is
    // resolved to a.cpp in the base, which leaves B.CPP.
    EXPECT_EQ(Expand("*.cpp", {absolute + "..\\a.cpp"}), (Paths{"B.CPP"}));
}

// Illegal here are "**" sharing a name with other characters, a "..." step and a colon inside a
// name. The item path then comes back unchanged as the single result, not as an empty list.
TEST_P(ExpandItemPathTest, TakesIllegalItemPathsAsWritten) {
    for (const char* itemPath : {"a**.cpp", "src\\**.cpp", "...\\*.cpp", "src\\a:*.cpp"}) {
        GlobResult r = ExpandItemPath(base_, itemPath, {});
        EXPECT_EQ(r.outcome, GlobOutcome::kIllegal) << itemPath;
        EXPECT_EQ(r.paths, (Paths{itemPath})) << itemPath;
    }
}

// An empty base does not mean the current directory: the outcome is still kExpanded, with no
// paths.
TEST_P(ExpandItemPathTest, LooksNothingUpWithoutABase) {
    GlobResult r = ExpandItemPath("", "*.cpp", {});
    EXPECT_EQ(r.outcome, GlobOutcome::kExpanded);
    EXPECT_TRUE(r.paths.empty());
}

// Parts are expanded in the order written and a path found again is dropped, whatever its case.
// "src\MAIN.cpp" repeats "src\main.cpp" from the first part, the last "a.cpp" repeats what "*.cpp"
// found, and the exclude takes B.CPP.
TEST_P(ExpandItemPathTest, ExpandsAWholeIncludeOnceEach) {
    EXPECT_EQ(ExpandInclude(base_, "src\\m*.cpp; *.cpp;src\\MAIN.cpp;a.cpp", "B.cpp"),
              (Paths{"src\\main.cpp", "a.cpp"}));
    EXPECT_TRUE(ExpandInclude(base_, "", "").empty());
}

INSTANTIATE_TEST_SUITE_P(CodePages, ExpandItemPathTest,
                         ::testing::Values(kCodePageUtf8, kCodePageShiftJis));

// The plain order: both paths folded at every comparison, then the first
// spelling of each path.
Paths SortedPlainly(Paths paths) {
    // Spellings of one path are ordered by their bytes, so which one survives does not depend on
    // the input order: of "src", "Src" and "SRC" it is "SRC".
    std::sort(paths.begin(), paths.end(), [](const std::string& a, const std::string& b) {
        int c = ComparePathsAsWindows(a, b);
        return c != 0 ? c < 0 : a < b;
    });
    // std::unique drops neighbours only, so it relies on the sort having put equal paths side by
    // side.
    paths.erase(std::unique(paths.begin(), paths.end(),
                            [](const std::string& a, const std::string& b) {
                                return SamePathAsWindows(a, b);
                            }),
                paths.end());
    return paths;
}

// Random paths of names that differ in case, in the kind of slash, in
// characters whose second byte is 0x5C and in lone lead bytes before a
// slash; many are one path spelt several ways.
Paths RandomPaths(std::size_t count, unsigned seed) {
    const char* const names[] = {"src",        "SRC",      "Src",      "a",        "A",
                                 "b_",         "\x95\x5C", "\x94\x5C", "\x83\x5C", "\x95",
                                 "\x95\x5C.c", "x.c",      "X.C",      "f1.c",     "F1.c",
                                 "a.b",        "-",        "z~",       "\x82\x61", "\x82\x41"};
    std::mt19937 random(seed);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    Paths paths;
    // A round may add two paths, so the list can end one longer than count; a count of 0 gives an
    // empty list.
    while (paths.size() < count) {
        std::string path;
        std::size_t depth = 1 + pick(6);
        for (std::size_t i = 0; i < depth; ++i) {
            // After the lone "\x95" a backslash becomes the second byte of a character in 932,
            // while "/" still parts two names.
            if (i > 0) path += pick(3) == 0 ? '/' : '\\';
            path += names[pick(sizeof names / sizeof names[0])];
        }
        paths.push_back(path);
        if (pick(4) == 0) {  // the same path in other letters and slashes
            for (char& c : path) {
                if (c == '\\') c = '/';
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            paths.push_back(path);
        }
    }
    return paths;
}

class SortPathsTest : public ::testing::TestWithParam<unsigned> {};

// Lists long enough for many shares on many threads sort as the plain
// order does, list after list.
TEST_P(SortPathsTest, SortsAsThePlainOrderOnAnyThreads) {
    CodePageScope scope(GetParam());
    if (!scope.Active()) GTEST_SKIP() << "code page " << GetParam() << " not in force";
    struct Case {
        std::size_t count;
        unsigned seed;
    } cases[] = {{0, 1}, {1, 2}, {1023, 3}, {2049, 4}, {40000, 5}, {40000, 6}};
    for (const Case& c : cases) {
        Paths paths = RandomPaths(c.count, c.seed);
        Paths expected = SortedPlainly(paths);
        // Equal paths are dropped, so this makes sure the large cases stay large: over 16384
        // paths, more than 1024 for each of 16 threads.
        if (c.count >= 40000) {
            ASSERT_GT(expected.size(), 16u * 1024u);
        }
        for (unsigned threads : {1u, 2u, 3u, 8u, 16u, 16u}) {
            // A fresh copy for each thread count, because the sort works in place and also removes
            // equal paths.
            Paths sorted = paths;
            SortPathsAsWindows(sorted, threads);
            EXPECT_EQ(sorted, expected) << c.count << " paths on " << threads << " threads";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, SortPathsTest,
                         ::testing::Values(kCodePageUtf8, kCodePageShiftJis));

// Japanese names whose second byte is 0x5C, as directories and files.
TEST(ExpandItemPath, ExpandsJapaneseNamesByWholeCharacters) {
    CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    test::TempDir dir;
    const std::string hyou = "\x95\x5C";  // 表
    const std::string nou = "\x94\x5C";   // 能
    const std::string so = "\x83\x5C";    // ソ
    ASSERT_TRUE(dir.Write(hyou + "/" + nou + ".cpp", "x"));
    ASSERT_TRUE(dir.Write(hyou + "/" + so + "/a.cpp", "x"));
    ASSERT_TRUE(dir.Write(so + ".cpp", "x"));
    ASSERT_TRUE(dir.Write(hyou + nou + ".h", "x"));
    struct Case {
        std::string itemPath;
        Paths excludes;
        Paths paths;
    } cases[] = {
        {hyou + "\\*.cpp", {}, {hyou + "\\" + nou + ".cpp"}},
        {hyou + "/*.cpp", {}, {hyou + "\\" + nou + ".cpp"}},
        {"?.cpp", {}, {so + ".cpp"}},
        {"??.h", {}, {hyou + nou + ".h"}},
        {"*\\?.cpp", {}, {hyou + "\\" + nou + ".cpp"}},
        {"**\\*.cpp", {}, {so + ".cpp", hyou + "\\" + so + "\\a.cpp", hyou + "\\" + nou + ".cpp"}},
        {hyou + "\\**", {hyou + "\\" + so + "\\**"}, {hyou + "\\" + nou + ".cpp"}},
        {"**\\*.cpp", {"*\\" + nou + ".cpp", hyou + "\\" + so + "\\*"}, {so + ".cpp"}},
    };
    for (const auto& c : cases) {
        // The second round repeats the expansion on an unchanged tree and must find the same.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(ExpandItemPath(dir.Path(), c.itemPath, c.excludes).paths, c.paths)
                << c.itemPath;
        }
    }
    // A base directory that itself ends in 表.
    EXPECT_EQ(ExpandItemPath(dir.Join(hyou), "*.cpp", {}).paths, (Paths{nou + ".cpp"}));
}

}  // namespace
}  // namespace lm
