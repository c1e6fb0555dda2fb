// The diff count end to end on files on the disk: the per-pair figures on a
// table of the cases that matter, the pairing of two projects' files, and the
// agreement of a diff with the counts of both its sides.
#include "engine/diff/diff_count.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "engine/diff/diff_pairs.h"
#include "engine/listing.h"
#include "engine/report/formatters_diff.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

// The request takes the paths as pointers into the caller's strings. That works with the
// temporaries the tests pass, because they last until the whole DiffAs call is over.
CountOutcome DiffAs(DiffResult& result, const std::string& oldPath, const std::string& newPath,
                    ScanFlags flags = 0, bool ignoreBlanks = false, unsigned threads = 0) {
    DiffRequest request;
    request.oldPath = oldPath.c_str();
    request.newPath = newPath.c_str();
    request.flags = flags;
    request.ignoreBlanks = ignoreBlanks;
    request.threads = threads;
    return RunDiff(request, result);
}

// The figures are tied to the line counts of the two texts after the flags: unchanged + changed +
// deleted is the old side, unchanged + changed + added the new. A new row has to satisfy both
// sums, or the checks against CountAs fail.
struct PairCase {
    const char* name;
    std::string oldText, newText;
    ScanFlags flags;
    bool ignoreBlanks;
    DiffStatus status;
    std::uint64_t added, changed, deleted, unchanged;
};

std::string Utf16Le(const std::u16string& units) {
    return "\xFF\xFE" + test::Utf16Bytes(units, false);
}

TEST(DiffCount, FiguresOfOnePair) {
    const std::string body = "int a;\nint b;\nint c;\n";  // four lines, the last empty
    // 表 is 95 5C, ソ 83 5C, 能 94 5C: second bytes that look like "\".
    const std::string sjis = "// \x95\x5C\r\nchar *s = \"\x83\x5C\x94\x5C\";\r\n";
    // A line replaced in place is one changed line, and what is left over on one side is added or
    // deleted. An emptied text shows both: two old lines against the one empty line of an empty
    // file give 1 changed and 1 deleted. In the moved block a, b, c and the empty last line keep
    // their order, so 4 stay, while d and e count as 2 added at the top and 2 deleted further
    // down. A change of line ends or encoding alone leaves a pair the same.
    const PairCase kCases[] = {
        {"the same bytes", body, body, 0, false, DiffStatus::kSame, 0, 0, 0, 4},
        {"insertion at the start", body, "int z;\n" + body, 0, false, DiffStatus::kChanged, 1, 0, 0,
         4},
        {"insertion at the end", "int a;\nint b;", "int a;\nint b;\nint c;", 0, false,
         DiffStatus::kChanged, 1, 0, 0, 2},
        {"one line changed", body, "int a;\nint B;\nint c;\n", 0, false, DiffStatus::kChanged, 0, 1,
         0, 3},
        {"a moved block", "a();\nb();\nc();\nd();\ne();\n", "d();\ne();\na();\nb();\nc();\n", 0,
         false, DiffStatus::kChanged, 2, 0, 2, 4},
        {"CR LF against LF", "int a;\r\nint b;\r\n", "int a;\nint b;\n", 0, false,
         DiffStatus::kSame, 0, 0, 0, 3},
        {"a comment changed, comments counted", "// one\nint a;\n", "// two\nint a;\n", 0, false,
         DiffStatus::kChanged, 0, 1, 0, 2},
        {"a comment changed, comments left out", "// one\nint a;\n", "// two\nint a;\n",
         kExcludeComments, false, DiffStatus::kSame, 0, 0, 0, 2},
        {"a block comment grown, comments left out", "/* a\n b */\nint a;\n",
         "/* a\n b\n c\n*/\nint a;\n", kExcludeComments, false, DiffStatus::kSame, 0, 0, 0, 2},
        {"blank lines added, blanks left out", "int a;\nint b;", "int a;\n\n  \nint b;",
         kExcludeBlank, false, DiffStatus::kSame, 0, 0, 0, 2},
        {"blank lines added, blanks counted", "int a;\nint b;", "int a;\n\n  \nint b;", 0, false,
         DiffStatus::kChanged, 2, 0, 0, 2},
        {"both empty", "", "", 0, false, DiffStatus::kSame, 0, 0, 0, 1},
        {"emptied", "int a;\nint b;", "", 0, false, DiffStatus::kChanged, 0, 1, 1, 0},
        {"turned UTF-16", "int a;\r\nint b;\r\n", Utf16Le(u"int a;\r\nint b;\r\n"), 0, false,
         DiffStatus::kSame, 0, 0, 0, 3},
        {"code page 932 turned UTF-16", sjis, Utf16Le(u"// 表\r\nchar *s = \"ソ能\";\r\n"), 0,
         false, DiffStatus::kSame, 0, 0, 0, 3},
        {"code page 932 turned UTF-8", sjis,
         "// \xE8\xA1\xA8\nchar *s = \"\xE3\x82\xBD\xE8\x83\xBD\";\n", 0, false, DiffStatus::kSame,
         0, 0, 0, 3},
        {"code page 932 edited", sjis, "// \x95\x5C\r\nchar *s = \"\x83\x5C\";\r\n", 0, false,
         DiffStatus::kChanged, 0, 1, 0, 2},
        {"blanks only, compared", "int a = b;\n", "int a=b;\n", 0, false, DiffStatus::kChanged, 0,
         1, 0, 1},
        {"blanks only, ignored", "int a = b;\n", "int\ta=b;\n", 0, true, DiffStatus::kSame, 0, 0, 0,
         2},
    };
    test::TempDir dir;
    int n = 0;
    for (const PairCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Two single sources pair whatever their names.
        std::string oldName = "old" + std::to_string(n) + ".c";
        // The number goes up in the second name only, so both names of a case carry the same one,
        // as in old0.c and new0.cpp, and no case writes over the files of another.
        std::string newName = "new" + std::to_string(n++) + ".cpp";
        ASSERT_TRUE(dir.Write(oldName, c.oldText));
        ASSERT_TRUE(dir.Write(newName, c.newText));
        DiffResult r;
        ASSERT_EQ(DiffAs(r, dir.Join(oldName), dir.Join(newName), c.flags, c.ignoreBlanks),
                  CountOutcome::kOk);
        ASSERT_EQ(r.pairs.size(), 1u);
        const DiffPair& p = r.pairs[0];
        EXPECT_EQ(p.status, c.status);
        EXPECT_EQ(p.added, c.added);
        EXPECT_EQ(p.changed, c.changed);
        EXPECT_EQ(p.deleted, c.deleted);
        EXPECT_EQ(p.unchanged, c.unchanged);
        // Each side's lines as its own count shows them.
        CountResult oldCount, newCount;
        ASSERT_EQ(test::CountAs(oldCount, dir.Join(oldName), c.flags), CountOutcome::kOk);
        ASSERT_EQ(test::CountAs(newCount, dir.Join(newName), c.flags), CountOutcome::kOk);
        // The emptied case gives 0 + 1 + 1 = 2 for the old side and 0 + 1 + 0 = 1 for the new.
        // CountAs is not told of ignoreBlanks, and need not be: it decides whether two lines are
        // equal, not how many there are.
        EXPECT_EQ(static_cast<std::int64_t>(p.unchanged + p.changed + p.deleted),
                  oldCount.totalLines);
        EXPECT_EQ(static_cast<std::int64_t>(p.unchanged + p.changed + p.added),
                  newCount.totalLines);
        EXPECT_EQ(r.oldSide.totalLines, oldCount.totalLines);
        EXPECT_EQ(r.newSide.totalLines, newCount.totalLines);
    }
}

std::string Dsp(const std::vector<std::string>& sources) {
    std::string text = "# Microsoft Developer Studio Project File - Name=\"p\"\r\n";
    for (const std::string& s : sources) text += "SOURCE=" + s + "\r\n";
    return text;
}

TEST(DiffCount, PairsByFileThenPathThenLongestEnding) {
    test::TempDir dir;
    // The old version: a VC6 project two folders down, naming the sources
    // at the top; the new one: a solution three folders down.
    ASSERT_TRUE(dir.Write("adler32.c", "int adler;\n"));
    // Both projects reach adler32.c and zlib.h by different relative paths that lead to the same
    // file on the disk, so the two spellings must end up in one pair.
    ASSERT_TRUE(dir.Write("zlib.h", "#define Z 1\n"));
    // The ending sub\x.c fits two files on each side and settles nothing. One folder more,
    // a\sub\x.c and b\sub\x.c, tells them apart, so the new project may list them under another
    // parent folder and still find the right partner.
    ASSERT_TRUE(dir.Write("old/a/sub/x.c", "int x;\n"));
    ASSERT_TRUE(dir.Write("old/b/sub/x.c", "int y;\n"));
    ASSERT_TRUE(dir.Write("new/b/sub/x.c", "int y;\nint z;\n"));
    ASSERT_TRUE(dir.Write("new/a/sub/x.c", "int x;\n"));
    ASSERT_TRUE(dir.Write("old/gone.c", "gone\n"));
    ASSERT_TRUE(dir.Write("new/fresh.c", "fresh\n"));
    ASSERT_TRUE(dir.Write("projects/visualc6/zlib.dsp",
                          Dsp({"..\\..\\adler32.c", "..\\..\\zlib.h", "..\\..\\old\\a\\sub\\x.c",
                               "..\\..\\old\\b\\sub\\x.c", "..\\..\\old\\gone.c"})));
    ASSERT_TRUE(
        dir.Write("contrib/vstudio/vc17/zlib.vcxproj",
                  "<Project><ItemGroup>"
                  "<ClCompile Include=\"..\\..\\..\\adler32.c\" /><ClInclude "
                  "Include=\"..\\..\\..\\zlib.h\" />"
                  "<ClCompile Include=\"..\\..\\..\\new\\a\\sub\\x.c\" />"
                  "<ClCompile Include=\"..\\..\\..\\new\\b\\sub\\x.c\" />"
                  "<ClCompile Include=\"..\\..\\..\\new\\fresh.c\" /></ItemGroup></Project>"));
    DiffResult r;
    ASSERT_EQ(DiffAs(r, dir.Join("projects/visualc6/zlib.dsp"),
                     dir.Join("contrib/vstudio/vc17/zlib.vcxproj")),
              CountOutcome::kOk);
    // Pairs come in the new project's order, and the deleted ones follow. An added pair has an
    // empty old path; a deleted one shows its old path in both places.
    std::string seen;
    for (const DiffPair& p : r.pairs) {
        seen += DiffPairOldPath(r, p) + " > " + DiffPairPath(r, p) + " " +
                DiffStatusName(p.status) + "|";
    }
    EXPECT_EQ(seen,
              "..\\..\\adler32.c > ..\\..\\..\\adler32.c same|"
              "..\\..\\zlib.h > ..\\..\\..\\zlib.h same|"
              "..\\..\\old\\a\\sub\\x.c > ..\\..\\..\\new\\a\\sub\\x.c same|"
              "..\\..\\old\\b\\sub\\x.c > ..\\..\\..\\new\\b\\sub\\x.c changed|"
              " > ..\\..\\..\\new\\fresh.c added|"
              "..\\..\\old\\gone.c > ..\\..\\old\\gone.c deleted|");
    EXPECT_EQ(r.totals.Files(DiffStatus::kSame), 3u);
    EXPECT_EQ(r.totals.added, 3u);  // fresh.c's two lines and one in b\sub\x.c
    EXPECT_EQ(r.totals.deleted, 2u);
    EXPECT_EQ(r.totals.Steps(), 3u);
}

TEST(DiffCount, AnEndingSharedByTwoFilesPairsNeither) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("o/p/a/util.c", "1\n"));
    ASSERT_TRUE(dir.Write("o/p/b/util.c", "2\n"));
    ASSERT_TRUE(dir.Write("n/q/c/util.c", "1\n"));
    ASSERT_TRUE(dir.Write("o/x.dsp", Dsp({"p\\a\\util.c", "p\\b\\util.c"})));
    ASSERT_TRUE(dir.Write("n/y.dsp", Dsp({"q\\c\\util.c"})));
    DiffResult r;
    ASSERT_EQ(DiffAs(r, dir.Join("o/x.dsp"), dir.Join("n/y.dsp")), CountOutcome::kOk);
    EXPECT_EQ(r.totals.Files(DiffStatus::kAdded), 1u);
    EXPECT_EQ(r.totals.Files(DiffStatus::kDeleted), 2u);
}

TEST(DiffCount, TheSameFileInOneTreeComparesAsWindows) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("src/Main.c", "int main;\n"));
    // Taken from the folders of their projects, .\src\Main.c and ..\src\.\Main.c both come down to
    // src/Main.c once the dot parts are resolved, so the diff must show one pair and not one added
    // and one deleted file.
    ASSERT_TRUE(dir.Write("all.dsp", Dsp({".\\src\\Main.c"})));
    ASSERT_TRUE(dir.Write("src/one.dsp", Dsp({"..\\src\\.\\Main.c"})));
    DiffResult r;
    ASSERT_EQ(DiffAs(r, dir.Join("all.dsp"), dir.Join("src/one.dsp")), CountOutcome::kOk);
    ASSERT_EQ(r.pairs.size(), 1u);
    EXPECT_EQ(r.pairs[0].status, DiffStatus::kSame);
}

TEST(DiffCount, MissingFilesAndFailedSides) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.dsp", Dsp({"x.c", "gone.c"})));
    ASSERT_TRUE(dir.Write("b.dsp", Dsp({"x.c", "gone.c"})));
    ASSERT_TRUE(dir.Write("x.c", "x\n"));
    DiffResult r;
    // Both projects name gone.c, which is not written. The two entries still make one pair, so the
    // totals show 1 missing file, and the new side has it in its own missing list as well.
    ASSERT_EQ(DiffAs(r, dir.Join("a.dsp"), dir.Join("b.dsp")), CountOutcome::kOk);
    EXPECT_EQ(r.totals.Files(DiffStatus::kMissing), 1u);
    EXPECT_EQ(r.totals.Files(DiffStatus::kSame), 1u);
    EXPECT_EQ(r.newSide.missing.size(), 1u);
    EXPECT_NE(FormatDiffShownText(r).find("gone.c"), std::string::npos);

    DiffResult noOld;
    // RunDiff returns the outcome of the side that failed, and failedSide tells which one it was;
    // the outcome alone cannot, since either path may be the cause.
    EXPECT_EQ(DiffAs(noOld, dir.Join("none.dsp"), dir.Join("b.dsp")), CountOutcome::kCannotOpen);
    EXPECT_EQ(noOld.failedSide, DiffSide::kOld);
    DiffResult badNew;
    EXPECT_EQ(DiffAs(badNew, dir.Join("a.dsp"), dir.Join("notes.txt")), CountOutcome::kUnknownKind);
    EXPECT_EQ(badNew.failedSide, DiffSide::kNew);
    DiffResult empty;
    EXPECT_EQ(DiffAs(empty, "", dir.Join("b.dsp")), CountOutcome::kEmptyName);
}

TEST(DiffCount, ManyPairsOnAnyThreadCountAgreeWithTheCounts) {
    // 600 files, a tenth of them edited, some added, some deleted; the
    // figures are the same on one thread and on eight, twice over, and the
    // lines of each side are those of its count.
    test::TempDir dir;
    std::vector<std::string> oldList, newList;
    for (int i = 0; i < 600; ++i) {
        std::string name = "f" + std::to_string(i) + (i % 3 == 0 ? ".h" : ".c");
        std::string text =
            test::RandomText(static_cast<std::uint32_t>(i), 3000 + 37 * i, "ab \n/*;", 7);
        // Of the 600 numbers, 12 leave 7 when divided by 50 and are written for the new side only,
        // and 12 leave 9 and exist on the old side only. That makes 12 added, 12 deleted and 600 -
        // 24 = 576 in pairs.
        if (i % 50 != 7) {
            ASSERT_TRUE(dir.Write("old/" + name, text));
            oldList.push_back(name);
        }
        if (i % 50 != 9) {
            // The edit comes after the old copy is written, so only the new one gets it. It falls
            // on numbers ending in 3, 60 in all, none of which is left out of a side.
            if (i % 10 == 3) text.insert(text.size() / 2, "int edited;\n");
            ASSERT_TRUE(dir.Write("new/" + name, text));
            newList.push_back(name);
        }
    }
    ASSERT_TRUE(dir.Write("old/p.dsp", Dsp(oldList)));
    ASSERT_TRUE(dir.Write("new/p.dsp", Dsp(newList)));
    for (ScanFlags flags : {ScanFlags{0}, kExcludeComments | kExcludeBlank}) {
        DiffResult one, eight, again;
        ASSERT_EQ(DiffAs(one, dir.Join("old/p.dsp"), dir.Join("new/p.dsp"), flags, false, 1),
                  CountOutcome::kOk);
        ASSERT_EQ(DiffAs(eight, dir.Join("old/p.dsp"), dir.Join("new/p.dsp"), flags, false, 8),
                  CountOutcome::kOk);
        ASSERT_EQ(DiffAs(again, dir.Join("old/p.dsp"), dir.Join("new/p.dsp"), flags, false, 8),
                  CountOutcome::kOk);
        EXPECT_EQ(FormatDiffTsv(one), FormatDiffTsv(eight));
        EXPECT_EQ(FormatDiffTsv(one), FormatDiffTsv(again));
        EXPECT_EQ(one.totals.Files(DiffStatus::kAdded), 12u);
        EXPECT_EQ(one.totals.Files(DiffStatus::kDeleted), 12u);
        // The two statuses are added up because the share of each depends on the flags: an edit
        // that lands inside a block comment shows no change when comments are left out.
        EXPECT_EQ(one.totals.Files(DiffStatus::kChanged) + one.totals.Files(DiffStatus::kSame),
                  576u);
        CountResult oldCount, newCount;
        ASSERT_EQ(test::CountAs(oldCount, dir.Join("old/p.dsp"), flags), CountOutcome::kOk);
        ASSERT_EQ(test::CountAs(newCount, dir.Join("new/p.dsp"), flags), CountOutcome::kOk);
        const DiffTotals& t = one.totals;
        EXPECT_EQ(static_cast<std::int64_t>(t.unchanged + t.changed + t.deleted),
                  oldCount.totalLines);
        EXPECT_EQ(static_cast<std::int64_t>(t.unchanged + t.changed + t.added),
                  newCount.totalLines);
    }
}

TEST(DiffCount, TheSameLargeFileIsTheSameLinesAsItsCountShows) {
    // Several MiB of random text under each rule and flag: every line the
    // count shows is an unchanged line, the figures of the same bytes and
    // those of the line diff agreeing.
    test::TempDir dir;
    const char kAlphabet[] = "/*\n \t'*;a\r\x95\x5C";
    // sizeof includes the literal's closing null, and the - 1 keeps it out of the text. Comment
    // marks, quotes and the bytes 95 and 5C are drawn at random, so comments can open and close
    // anywhere and either byte may stand alone.
    std::string text = test::RandomText(3, 3 << 20, kAlphabet, sizeof kAlphabet - 1);
    for (const char* ext : {".c", ".def", ".bas"}) {
        ASSERT_TRUE(dir.Write(std::string("old") + ext, text));
        ASSERT_TRUE(dir.Write(std::string("new") + ext, text));
        for (ScanFlags flags :
             {ScanFlags{0}, kExcludeComments, kExcludeBlank, kExcludeComments | kExcludeBlank}) {
            SCOPED_TRACE(std::string(ext) + " flags " + std::to_string(flags));
            DiffResult r;
            ASSERT_EQ(DiffAs(r, dir.Join(std::string("old") + ext),
                             dir.Join(std::string("new") + ext), flags),
                      CountOutcome::kOk);
            CountResult count;
            ASSERT_EQ(test::CountAs(count, dir.Join(std::string("old") + ext), flags),
                      CountOutcome::kOk);
            ASSERT_EQ(r.pairs.size(), 1u);
            EXPECT_EQ(r.pairs[0].status, DiffStatus::kSame);
            // Equal bytes do not mean that every line counts: unchanged has to leave out what the
            // flags leave out, or it would exceed totalLines.
            EXPECT_EQ(static_cast<std::int64_t>(r.pairs[0].unchanged), count.totalLines);
            EXPECT_EQ(r.newSide.totalLines, count.totalLines);
        }
    }
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

TEST(PairKey, IsPathKeyOnEveryPath) {
    // In this code page the byte 5C can be the second half of a character, as in 95 5C, and is
    // then no separator. Under another one the double-byte paths below would be read differently,
    // so the test stops if the page is not active.
    test::CodePageScope codePage(kCodePageShiftJis);
    ASSERT_TRUE(codePage.Active());
    const char* kPaths[] = {
        "",
        "a",
        "A.c",
        "src\\Main.C",
        "src/main.c",
        ".\\a.c",
        "a\\.\\b",
        "a\\..\\b",
        "..\\..\\z.c",
        "a\\\\b",
        "a\\",
        "\\a\\b",
        "\\\\server\\share\\x.c",
        "C:\\Work\\x.c",
        "c:x.c",
        "...\\a",
        "a.\\b",
        "\x95\x5C\\x.c",
        "\x95\x5C",
        "d\\\x83\x5C\\.\\e",
        "/",
        "//",
        ".",
        "..",
    };
    for (const char* p : kPaths) {
        // PathKey serves as the reference: whatever key it gives, PairKey must give the same, so a
        // change to the rules of one has to be made in the other too.
        EXPECT_EQ(PairKey(p, std::strlen(p)), PathKey(p, std::strlen(p))) << p;
    }
    // And on random paths of separators, dots, letters and double-byte characters.
    const char kAlphabet[] = {'\\', '/', '.', 'a', 'B', ':', '\x95', '\x5C', '\x83'};
    // Lengths run from 1 to 24: seed 23 gives 24 characters, seed 24 gives 1 again. The alphabet
    // holds the byte 5C twice, as the backslash and as a second byte, and a first byte such as 95
    // can also end the path with nothing after it.
    for (std::uint32_t seed = 0; seed < 3000; ++seed) {
        std::string p = test::RandomText(seed, 1 + seed % 24, kAlphabet, sizeof kAlphabet);
        EXPECT_EQ(PairKey(p.data(), p.size()), PathKey(p.data(), p.size())) << p;
    }
}

}  // namespace
}  // namespace lm
