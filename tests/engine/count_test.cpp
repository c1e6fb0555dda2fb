/*
 * Runs the line counter on small files written for the purpose and checks its outcome, totals,
 * missing list and per-file entries against known figures. A fixture test writes sources and
 * project files through dir_, counts them with CountChosen, which leaves its findings in result_,
 * or with CountAs into a result of its own, and then reads the report text or the figures. The
 * totals follow one rule: a file has one line more than it has line feeds, less the lines the
 * flags leave out. The process's current directory is shared state, so tests that change it put it
 * back.
 */
#include "engine/count.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "support/codepage.h"
#include "tests/common/count_fixture.h"
#include "tests/common/heap_faults.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>

#include <cstdio>
#include <sys/stat.h>
#endif

namespace lm {
namespace {

std::string CurrentDir() {
#if defined(_WIN32)
    char buffer[MAX_PATH * 2];
    return GetCurrentDirectoryA(sizeof buffer, buffer) != 0 ? buffer : "";
#else
    char buffer[8192];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
#endif
}

// The current directory belongs to the whole process, not to one test or thread. A caller
// therefore takes CurrentDir() first and changes back to it at the end.
bool ChangeDir(const std::string& dir) {
#if defined(_WIN32)
    return SetCurrentDirectoryA(dir.c_str()) != 0;
#else
    return chdir(dir.c_str()) == 0;
#endif
}

using CountTest = test::CountFixture;

// The four lines add up as 12 + 3 + 9 + 3 = 27 bytes. The empty line after the last line feed
// counts too, so the file has 5 lines, one of them a comment.
const char kMainC[] = "int main()\r\n{\r\n  // hi\r\n}\r\n";  // 27 bytes, 4 line feeds

TEST_F(CountTest, CountsOneFileOnDiskIntoTheReport) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    ASSERT_EQ(CountChosen(dir_.Join("main.c")), CountOutcome::kOk);
    EXPECT_EQ(FormatReport(result_),
              "プロジェクトファイル 「main.c」 結果\r\n\r\n"
              "ファイルタイプ\t\t: Cソースファイル\r\n"
              "スキャンフラグ\t\t: 0x1\r\n\r\n"
              "ファイル数\t\t: 1\r\n"
              "総ファイルサイズ\t: 27 バイト\r\n"
              "総行数\t\t\t: 5 行\r\n");
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(test::Listed(result_), "main.c|");
}

TEST_F(CountTest, CommentExclusionAndFlagsShowInTheReport) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    ASSERT_EQ(CountChosen(dir_.Join("main.c"), kExcludeComments), CountOutcome::kOk);
    std::string report = FormatReport(result_);
    // Leaving comments out turns the printed value from 0x1 into 0x3, and the one comment line
    // takes the total from 5 to 4.
    EXPECT_NE(report.find("スキャンフラグ\t\t: 0x3\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("総行数\t\t\t: 4 行\r\n"), std::string::npos) << report;
}

TEST_F(CountTest, EachSourceKindCountsUnderItsOwnRule) {
    const std::string text = "; a\r\n' b\r\n// c\r\nx\r\n";  // 4 line feeds: 5 lines
    const struct {
        const char* name;
        std::int64_t lines;  // with comments excluded
    } cases[] = {{"a.c", 4}, {"a.rc", 4}, {"a.def", 4}, {"a.frm", 4}, {"a.bas", 4}, {"a.cls", 4}};
    for (const auto& c : cases) {
        CountResult result;
        ASSERT_TRUE(dir_.Write(c.name, text));
        ASSERT_EQ(test::CountAs(result, dir_.Join(c.name), kExcludeComments), CountOutcome::kOk)
            << c.name;
        EXPECT_EQ(result.totalLines, c.lines) << c.name;
        EXPECT_EQ(result.totalBytes, static_cast<std::int64_t>(text.size()));
    }
}

TEST_F(CountTest, AnExcludedHeaderCountsNothing) {
    ASSERT_TRUE(dir_.Write("a.h", "x\n"));
    ASSERT_EQ(CountChosen(dir_.Join("a.h"), kExcludeHeader), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 0);
    EXPECT_EQ(result_.totalBytes, 0);
    EXPECT_EQ(result_.totalLines, 0);
    EXPECT_EQ(Missing(), "");
    ASSERT_EQ(result_.files.size(), 1u);
    EXPECT_EQ(result_.files[0].status, FileStatus::kExcludedHeader);
}

TEST_F(CountTest, AbsentFilesAndDirectoriesAreListedAsMissing) {
    ASSERT_TRUE(dir_.MakeDir("d.c"));
    // A missing source does not fail the count: the outcome is kOk, the file adds 1 to fileCount
    // and no lines, and its name goes to the missing list. A directory with a source's name is
    // treated like an absent file.
    for (const char* name : {"absent.c", "d.c"}) {
        ASSERT_EQ(CountChosen(dir_.Join(name)), CountOutcome::kOk);
        EXPECT_EQ(result_.fileCount, 1);
        EXPECT_EQ(result_.totalLines, 0);
        EXPECT_EQ(Missing(), "\r\n" + std::string(name) + "\r\n");
    }
}

TEST_F(CountTest, NamedOutcomes) {
    ASSERT_TRUE(dir_.Write("empty.dsw", ""));
    // The 260-character name has no extension either, but its length is what gets reported. An
    // absent project or workspace is kCannotOpen, unlike an absent source, which ends in kOk with
    // a missing entry. A workspace of zero bytes is answered like one that is not there.
    const struct {
        std::string path;
        CountOutcome outcome;
    } cases[] = {
        {"", CountOutcome::kEmptyName},
        {std::string(260, 'n'), CountOutcome::kNameTooLong},
        {"Makefile", CountOutcome::kUnknownKind},
        {"notes.", CountOutcome::kUnknownKind},
        {"a.txt", CountOutcome::kUnknownKind},
        {dir_.Join("absent.dsp"), CountOutcome::kCannotOpen},
        {dir_.Join("absent.dsw"), CountOutcome::kCannotOpen},
        {dir_.Join("empty.dsw"), CountOutcome::kCannotOpen},
    };
    for (const auto& c : cases) {
        CountResult result;
        EXPECT_EQ(test::CountAs(result, c.path), c.outcome) << c.path;
    }
    CountRequest request;
    request.path = nullptr;
    CountResult result;
    EXPECT_EQ(RunCount(request, result), CountOutcome::kEmptyName);
}

TEST_F(CountTest, AFileAtTheRootIsLookedForThere) {
    std::string root = std::string(1, test::NativeSeparator());
    ASSERT_EQ(CountChosen(root + "lm-surely-absent.c"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\nlm-surely-absent.c\r\n");
}

// The count reads the current directory once and never changes it: the same
// input gives the same report whatever was counted before.
TEST_F(CountTest, ACountDependsOnNothingThatRanBefore) {
    ASSERT_TRUE(dir_.Write("calc/calc.dsp", "SOURCE=.\\main.c\r\nSOURCE=.\\absent.c\r\n"));
    ASSERT_TRUE(dir_.Write("calc/main.c", "a\r\nb\r\n"));
    const std::string before = CurrentDir();

    ASSERT_EQ(CountChosen(dir_.Join("calc/calc.dsp")), CountOutcome::kOk);
    EXPECT_EQ(result_.totalBytes, 6);
    EXPECT_EQ(CurrentDir(), before);
    // A folder that does not exist: its main.c is missing, and calc's is
    // never opened in its place.
    ASSERT_EQ(CountChosen(dir_.Join("typo/main.c")), CountOutcome::kOk);
    EXPECT_EQ(result_.totalBytes, 0);
    EXPECT_EQ(Missing(), "\r\nmain.c\r\n");
    // A directory too long to be a directory: the same.
    std::string longDir(300, 'd');
    // 250 + 7 = 257 characters stay below the 260 that NamedOutcomes sees refused, so the count
    // runs and lists the source as missing instead of returning kNameTooLong.
    ASSERT_EQ(CountChosen(longDir.substr(0, 250) + "/main.c"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\nmain.c\r\n");
    EXPECT_EQ(CurrentDir(), before);
}

TEST_F(CountTest, ARelativeNameCountsTheSameTwice) {
    ASSERT_TRUE(dir_.Write("calc/calc.dsp", "SOURCE=.\\main.c\r\n"));
    ASSERT_TRUE(dir_.Write("calc/main.c", "a\r\nb\r\n"));
    const std::string before = CurrentDir();
    // The name below is relative, so it is resolved against the folder set here. If a count moved
    // the current directory into calc, the second round would look for calc inside calc and fail.
    ASSERT_TRUE(ChangeDir(dir_.Path()));
    std::string name = std::string("calc") + test::NativeSeparator() + "calc.dsp";
    std::string first;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(CountChosen(name), CountOutcome::kOk) << round;
        EXPECT_EQ(result_.totalBytes, 6) << round;
        EXPECT_EQ(Missing(), "") << round;
        if (round == 0) first = FormatShownText(result_);
        EXPECT_EQ(FormatShownText(result_), first);
    }
    ASSERT_TRUE(ChangeDir(before));
}

#if !defined(_WIN32)
// Writes bytes to a name taken as POSIX spells it (a "\" is no separator).
bool WriteRaw(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts as well, since buffered bytes may fail to reach the disk only at this
    // point.
    return std::fclose(f) == 0 && ok;
}

// A current directory whose name holds a backslash is used as it is: only
// the names that a project writes have their "\" turned into "/".
TEST_F(CountTest, ACurrentDirectoryWithABackslashStaysItself) {
    // On POSIX this is one folder named a\b, not a folder b inside a. The decoy below sits at
    // a/b/sub/x.c, where a count would end up if it turned this backslash into a slash; it would
    // then show 12 bytes instead of 2.
    const std::string odd = dir_.Path() + "/a\\b";
    ASSERT_EQ(mkdir(odd.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((odd + "/sub").c_str(), 0700), 0);
    ASSERT_TRUE(WriteRaw(odd + "/p.dsp", "SOURCE=sub\\x.c\r\n"));
    ASSERT_TRUE(WriteRaw(odd + "/sub/x.c", "x\n"));
    ASSERT_TRUE(dir_.Write("a/b/sub/x.c", "decoy decoy\n"));
    const std::string before = CurrentDir();
    ASSERT_TRUE(ChangeDir(odd));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(CountChosen("p.dsp"), CountOutcome::kOk);
        EXPECT_EQ(result_.totalBytes, 2);
        EXPECT_EQ(Missing(), "");
    }
    ASSERT_TRUE(ChangeDir(before));
}

#endif

// Exclusions come before the length check: only admitted files are missing.
TEST_F(CountTest, TooLongJoinedNamesAreExcludedBeforeTheyAreMissing) {
    // The project folder's 200 characters, a separator and the 72 of the .c name make 273, more
    // than the 260 at which NamedOutcomes sees a name refused, while neither part is too long
    // alone.
    std::string projectDir = std::string(200, 'p');
    ASSERT_TRUE(dir_.Write("w.dsw", "Project: \"p\"=" + projectDir + "\\p.dsp - x\r\n"));
    std::string longName = std::string(70, 'n');
    ASSERT_TRUE(dir_.Write(projectDir + "/p.dsp", "SOURCE=" + longName +
                                                      ".txt\r\nSOURCE=" + longName +
                                                      ".h\r\nSOURCE=" + longName + ".c\r\n"));
    ASSERT_EQ(CountChosen(dir_.Join("w.dsw"), kExcludeHeader), CountOutcome::kOk);
    // Only the .c file gets as far as being missing. The .txt is set aside by its kind and the .h
    // by the flag, so neither adds to fileCount or to the missing list, though both keep an entry
    // in files.
    EXPECT_EQ(result_.fileCount, 1);
    EXPECT_EQ(Missing(), "\r\n" + projectDir + "\\" + longName + ".c\r\n");
    ASSERT_EQ(result_.files.size(), 3u);
    EXPECT_EQ(result_.files[0].status, FileStatus::kOtherKind);
    EXPECT_EQ(result_.files[1].status, FileStatus::kExcludedHeader);
    EXPECT_EQ(result_.files[2].status, FileStatus::kMissing);
}

// No memory to read a file in fails the count: the file is there, and a
// report without it would be a smaller figure.
TEST_F(CountTest, NoMemoryForTheContentsFailsTheCount) {
    ASSERT_TRUE(dir_.Write("a.c", "x"));
    test::AllocationFaults faults(0);
    EXPECT_EQ(CountChosen(dir_.Join("a.c"), 0, 1), CountOutcome::kNoMemory);
}

TEST_F(CountTest, NoMemoryForTheProjectTextFailsTheCount) {
    ASSERT_TRUE(dir_.Write("p.dsp", "SOURCE=a.c\r\n"));
    // A project that is not there gives kCannotOpen. This one was written before the faults object
    // was made, so the lack of memory has to show as its own outcome.
    test::AllocationFaults faults(0);
    EXPECT_EQ(CountChosen(dir_.Join("p.dsp")), CountOutcome::kNoMemory);
}

// Every thread count gives the report, the missing list and the per-file
// figures of one thread, on a project where every third file is missing
// and the files differ in size.
TEST_F(CountTest, EveryThreadCountGivesTheOneThreadResult) {
    std::string dsp;
    // Files whose number divides by 7 are headers, and those whose number divides by 3 are not
    // written. The contents run from 6 to 67 bytes: i % 50 line feeds, a comment line of 6 bytes
    // and i % 13 letters.
    for (int i = 0; i < 3000; ++i) {
        std::string name = "f" + std::to_string(i) + (i % 7 == 0 ? ".h" : ".c");
        dsp += "SOURCE=" + name + "\r\n";
        if (i % 3 != 0) {
            ASSERT_TRUE(dir_.Write(name, std::string(static_cast<std::size_t>(i % 50), '\n') +
                                             "// c\r\n" + std::string(i % 13, 'x')));
        }
    }
    ASSERT_TRUE(dir_.Write("p.dsp", dsp));
    for (ScanFlags flags : {ScanFlags{0}, kExcludeComments | kExcludeHeader}) {
        CountResult one;
        ASSERT_EQ(test::CountAs(one, dir_.Join("p.dsp"), flags, 1, true), CountOutcome::kOk);
        // Of the numbers 0 to 2999, 1000 divide by 3. Those that divide by 21 are missing headers,
        // 143 of them, and with kExcludeHeader they are excluded before they can be missing, which
        // leaves 857.
        EXPECT_EQ(one.missing.size(), 1000u - (flags != 0 ? 143u : 0u));
        for (unsigned threads : {2u, 8u, 16u, 0u}) {
            CountResult many;
            ASSERT_EQ(test::CountAs(many, dir_.Join("p.dsp"), flags, threads, true),
                      CountOutcome::kOk);
            EXPECT_EQ(FormatShownText(many), FormatShownText(one)) << threads;
            ASSERT_EQ(many.files.size(), one.files.size());
            for (std::size_t i = 0; i < one.files.size(); ++i) {
                const FileEntry& a = one.files[i];
                const FileEntry& b = many.files[i];
                ASSERT_EQ(std::string(a.path), std::string(b.path)) << i;
                ASSERT_EQ(a.status, b.status) << i;
                ASSERT_EQ(a.bytes, b.bytes) << i;
                ASSERT_EQ(a.lines, b.lines) << i;
                ASSERT_EQ(a.comment, b.comment) << i;
                ASSERT_EQ(a.blank, b.blank) << i;
            }
        }
    }
}

TEST_F(CountTest, ACancelledCountSaysSo) {
    ASSERT_TRUE(dir_.Write("p.dsp", "SOURCE=a.c\r\nSOURCE=b.c\r\n"));
    CountProgress progress;
    // Cancel is set before the count starts. The project is still read, so listed reaches 2, but
    // no source is finished and done stays 0.
    progress.cancel = true;
    CountRequest request;
    std::string path = dir_.Join("p.dsp");
    request.path = path.c_str();
    CountResult result;
    EXPECT_EQ(RunCount(request, result, &progress), CountOutcome::kCancelled);
    EXPECT_EQ(progress.listed.load(), 2u);
    EXPECT_EQ(progress.done.load(), 0u);
}

std::string Repeat(const std::string& line, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += line;
    return out;
}

// Dense line feeds over 8 KiB, on an 8- or 16-byte rhythm: a file counts
// every line, with and without comment lines left out.
TEST_F(CountTest, DenseFilesCountEveryLine) {
    const struct {
        std::string text;
        std::int64_t lines;
    } cases[] = {
        {std::string(8192, '\n'), 8193},
        {Repeat("int a = b + c;\r\n", 1024), 1025},
        {Repeat("\t0xFF,\r\n", 4096), 4097},
        {Repeat("\r\n", 1 << 19), (1 << 19) + 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dir_.Write("dense.c", c.text));
        for (ScanFlags flags : {ScanFlags{0}, kExcludeComments}) {
            for (int round = 0; round < 2; ++round) {
                ASSERT_EQ(CountChosen(dir_.Join("dense.c"), flags), CountOutcome::kOk);
                EXPECT_EQ(result_.totalLines, c.lines) << c.text.size() << " flags " << flags;
                EXPECT_EQ(result_.totalBytes, static_cast<std::int64_t>(c.text.size()));
            }
        }
    }
}

// Generated lines in a count: their own class in the split; left out of
// the total with kExcludeGenerated only, the other exclusions as before.
TEST_F(CountTest, GeneratedLinesAreLeftOutOnRequestOnly) {
    ASSERT_TRUE(dir_.Write("p.vcxproj",
                           "<Project><ItemGroup><ClCompile Include=\"app.c\" />"
                           "<ClInclude Include=\"resource.h\" /><None Include=\"f.frm\" />"
                           "<None Include=\"Form1.Designer.vb\" /></ItemGroup></Project>"));
    // 4 lines: 1 comment, 2 blank.
    ASSERT_TRUE(dir_.Write("app.c", "// c\r\nint a;\r\n\r\n"));
    // 3 lines, all generated: 1 comment and 1 blank by the rule.
    ASSERT_TRUE(dir_.Write("resource.h", "//{{NO_DEPENDENCIES}}\r\n#define A 1\r\n"));
    // 8 lines: a header of 5, then a comment, code and a blank line.
    ASSERT_TRUE(dir_.Write("f.frm",
                           "VERSION 5.00\r\nBegin VB.Form F\r\n   Caption = \"F\"\r\nEnd\r\n"
                           "Attribute VB_Name = \"F\"\r\n' note\r\nx = 1\r\n"));
    // 4 lines, all generated: 1 comment and 2 blank by the rule.
    ASSERT_TRUE(dir_.Write("Form1.Designer.vb", "' gen\r\n\r\nx = 1\r\n"));
    const struct {
        ScanFlags flags;
        std::int64_t lines;
    } cases[] = {
        {0, 19},
        {kExcludeComments, 15},
        {kExcludeBlank, 13},
        {kExcludeComments | kExcludeBlank, 9},
        {kExcludeGenerated, 7},
        {kExcludeGenerated | kExcludeComments, 5},
        {kExcludeGenerated | kExcludeBlank, 4},
        {kExcludeGenerated | kExcludeComments | kExcludeBlank, 2},
        {kExcludeGenerated | kExcludeHeader, 7},
    };
    for (const auto& c : cases) {
        for (bool split : {false, true}) {
            CountResult r;
            ASSERT_EQ(test::CountAs(r, dir_.Join("p.vcxproj"), c.flags, 0, split),
                      CountOutcome::kOk);
            std::string what = "flags " + std::to_string(c.flags) + (split ? ", split" : "");
            EXPECT_EQ(r.totalLines, c.lines) << what;
            EXPECT_EQ(r.fileCount, (c.flags & kExcludeHeader) != 0 ? 3 : 4) << what;
            if (!r.split) continue;
            std::uint64_t header = (c.flags & kExcludeHeader) != 0 ? 3 : 0;
            // The split covers the lines of the admitted files whatever line flags are set: 12
            // generated + 2 comments + 3 blanks + 2 code = 19. With the header out, its 3
            // generated lines go, leaving 9 and 16.
            EXPECT_EQ(r.lines, 19 - header) << what;
            EXPECT_EQ(r.generated, 12 - header) << what;
            EXPECT_EQ(r.comment, 2u) << what;
            EXPECT_EQ(r.blank, 3u) << what;
            EXPECT_EQ(r.Code(), 2u) << what;
            const std::uint64_t generated[] = {0, header != 0 ? 0u : 3u, 5, 4};
            for (std::size_t i = 0; i < r.files.size(); ++i) {
                EXPECT_EQ(r.files[i].generated, generated[i]) << what << ", file " << i;
            }
        }
    }
}

// A Visual Basic 6 project's user controls, property pages, user documents
// and designers count beside its forms, each with its designer's header.
TEST_F(CountTest, AVisualBasicProjectCountsItsDesignerFiles) {
    ASSERT_TRUE(dir_.Write("p.vbp",
                           "Type=Exe\r\nForm=f.frm\r\nUserControl=c.ctl\r\n"
                           "PropertyPage=p.pag\r\nUserDocument=d.dob\r\nDesigner=e.Dsr\r\n"));
    const char* const names[] = {"f.frm", "c.ctl", "p.pag", "d.dob", "e.Dsr"};
    for (const char* name : names) {
        // 6 lines: a header of 4, code, the empty last line.
        ASSERT_TRUE(dir_.Write(name,
                               "VERSION 5.00\r\nBegin VB.UserControl X\r\nEnd\r\n"
                               "Attribute VB_Name = \"X\"\r\nx = 1\r\n"));
    }
    CountResult r;
    ASSERT_EQ(test::CountAs(r, dir_.Join("p.vbp"), kExcludeGenerated, 0, true), CountOutcome::kOk);
    // The names come in the project's order and spelling. The ending .Dsr must be recognised in
    // mixed case, and the Type line names no file.
    EXPECT_EQ(test::Listed(r), "f.frm|c.ctl|p.pag|d.dob|e.Dsr|");
    EXPECT_EQ(r.fileCount, 5);
    // Five files of 6 lines make 30, and 4 header lines in each make 20 generated. The remaining
    // 10 are a code line and an empty last line per file.
    EXPECT_EQ(r.lines, 30u);
    EXPECT_EQ(r.generated, 20u);
    EXPECT_EQ(r.totalLines, 10);
    for (const FileEntry& e : r.files) {
        EXPECT_EQ(e.status, FileStatus::kCounted) << e.path;
        EXPECT_EQ(e.Code(), 1u) << e.path;
    }
}

TEST(PathStore, KeepsEveryNameWhereItWasPut) {
    PathStore store;
    // Add's pointers are kept here while the store grows by thousands of names, so growth must not
    // move or free what it handed out earlier. The name itself dies at the end of each pass, so
    // the store has to hold its own copy.
    std::vector<const char*> kept;
    for (int i = 0; i < 20000; ++i) {
        std::string name = std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x');
        kept.push_back(store.Add(name.c_str(), name.size()));
    }
    std::string huge(200000, 'h');
    const char* big = store.Add(huge.c_str(), huge.size());
    for (int i = 0; i < 20000; ++i) {
        // Building a string from the pointer reads up to the null character, so this also checks
        // that a name is stored with a null at its end.
        ASSERT_EQ(std::string(kept[static_cast<std::size_t>(i)]),
                  std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), 'x'));
    }
    EXPECT_EQ(std::string(big), huge);
}

}  // namespace
}  // namespace lm
