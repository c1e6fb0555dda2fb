// Names as projects write them on Windows, counted where the file system
// keeps letter case apart: a name in another case finds its file, and one
// file named several ways (relative, "..\own\", absolute, another case) is
// one file of a solution or a project; a project that several entries of a
// solution name is read once. Both builds give the same figures.
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/projects/project_reader.h"
#include "engine/report/formatters.h"
#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"

namespace lm {
namespace {

std::string Vcxproj(const std::vector<std::string>& includes) {
    std::string items;
    for (const std::string& i : includes) items += "    <ClCompile Include=\"" + i + "\" />\r\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project DefaultTargets=\"Build\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n  <ItemGroup>\r\n" +
           items + "  </ItemGroup>\r\n</Project>\r\n";
}

std::string Sln(const std::vector<std::string>& paths) {
    std::string entries;
    for (const std::string& p : paths) {
        entries += "Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"p\", \"" + p +
                   "\", \"{00000000-0000-0000-0000-000000000001}\"\r\nEndProject\r\n";
    }
    return "\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n" + entries +
           "Global\r\nEndGlobal\r\n";
}

std::string Dsp(const std::vector<std::string>& sources) {
    std::string text = "# Microsoft Developer Studio Project File - Name=\"p\"\r\n";
    for (const std::string& s : sources) {
        text += "# Begin Source File\r\n\r\nSOURCE=" + s + "\r\n# End Source File\r\n";
    }
    return text;
}

// The chosen file's directory in a project's spelling ("\" between names).
std::string Windowsish(const std::string& native) {
    std::string out = native;
    for (char& c : out) {
        if (c == '/') c = '\\';
    }
    return out;
}

class NamesTest : public test::CountFixture {
  protected:
    void Put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(dir_.Write(name, bytes)) << name;
    }
    CountOutcome Count(const std::string& chosen, unsigned threads = 0) {
        return CountChosen(dir_.Join(chosen), 0, threads);
    }
};

struct CaseRow {
    const char* chosen;
    const char* listed;   // each name followed by "|"
    const char* missing;  // FormatMissing's text
    std::int32_t files;
    std::int64_t bytes;
    std::int64_t lines;
};

// The disk's names differ from the projects' in case only: every reader
// and the count find them; a name that matches nothing is still missing.
TEST_F(NamesTest, NamesInAnotherLetterCaseFindTheirFiles) {
    Put("App/App.vcxproj", Vcxproj({".\\iscsicli.c", "..\\Test\\x.c", "..\\TEST\\*.H", "gone.c"}));
    Put("App/ISCSICLI.C", "int a;\r\n");  // 8 bytes, 2 lines
    Put("test/x.c", "x\r\ny\r\n");        // 6, 3
    Put("test/y.h", "#pragma once\r\n");  // 14, 2
    Put("test/z.txt", "");                // no header
    Put("all.sln", Sln({"app\\app.vcxproj"}));
    Put("old/w.dsw",
        "Project: \"p\"=.\\P.DSP - Package Owner=<4>\r\n"
        "Project: \"q\"=..\\Old\\Q.dsp - Package Owner=<4>\r\n");
    Put("old/p.dsp", Dsp({"..\\APP\\iscsicli.c", "..\\test\\X.C"}));
    Put("old/q.dsp", Dsp({"..\\app\\iscsicli.C"}));
    Put("old/v.vcproj",
        "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<VisualStudioProject>\r\n<Files>\r\n"
        "<File RelativePath=\"..\\TEST\\X.C\"></File>\r\n</Files>\r\n</VisualStudioProject>\r\n");
    Put("vb/g.vbg", "VBGROUP 5.0\r\nStartupProject=Proj.VBP\r\n");
    Put("vb/proj.vbp", "Type=Exe\r\nModule=M; MOD.BAS\r\n");
    Put("vb/Mod.bas", "' c\r\nX = 1\r\n");  // 12, 3
    const CaseRow rows[] = {
        {"all.sln", "app\\.\\iscsicli.c|app\\..\\Test\\x.c|app\\..\\TEST\\y.h|app\\gone.c|",
         "\r\napp\\gone.c\r\n", 4, 8 + 6 + 14, 2 + 3 + 2},
        {"App/App.vcxproj", ".\\iscsicli.c|..\\Test\\x.c|..\\TEST\\y.h|gone.c|", "\r\ngone.c\r\n",
         4, 8 + 6 + 14, 2 + 3 + 2},
        // Typed in another case than the disk's, too.
        {"APP/app.VCXPROJ", ".\\iscsicli.c|..\\Test\\x.c|..\\TEST\\y.h|gone.c|", "\r\ngone.c\r\n",
         4, 8 + 6 + 14, 2 + 3 + 2},
        // A workspace counts a file once per project that names it.
        {"old/w.dsw", "..\\APP\\iscsicli.c|..\\test\\X.C|..\\Old\\..\\app\\iscsicli.C|", "", 3,
         8 + 6 + 8, 2 + 3 + 2},
        {"old/v.vcproj", "..\\TEST\\X.C|", "", 1, 6, 3},
        {"vb/g.vbg", "MOD.BAS|", "", 1, 12, 3},
    };
    for (int round = 0; round < 2; ++round) {
        for (const CaseRow& row : rows) {
            ASSERT_EQ(Count(row.chosen), CountOutcome::kOk) << row.chosen;
            EXPECT_EQ(test::Listed(result_), row.listed) << row.chosen;
            EXPECT_EQ(Missing(), row.missing) << row.chosen;
            EXPECT_EQ(result_.fileCount, row.files) << row.chosen;
            EXPECT_EQ(result_.totalBytes, row.bytes) << row.chosen;
            EXPECT_EQ(result_.totalLines, row.lines) << row.chosen;
        }
    }
}

// Conditions look at the disk as Windows does: Exists() of a name in
// another letter case holds.
TEST_F(NamesTest, ExistsFindsANameInAnotherCase) {
    Put("p/p.vcxproj",
        "<Project><ItemGroup>"
        "<ClCompile Include=\"sub\\b.c\" Condition=\"Exists('SUB\\B.C')\" />"
        "<ClCompile Include=\"sub\\c.c\" Condition=\"!Exists('Sub\\b.C')\" />"
        "</ItemGroup></Project>");
    Put("p/sub/b.c", "b\r\n");
    Put("p/sub/c.c", "c\r\n");
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "sub\\b.c|");
    EXPECT_EQ(result_.totalBytes, 3);
}

// Where the disk holds two spellings, each is its own file, and a third
// spelling finds the one whose bytes sort first ("A.c" before "a.c",
// "Test" before "test"). Only a file system that keeps case apart can hold
// both.
TEST_F(NamesTest, SeveralSpellingsOnDiskAreSeveralFilesAndTheFirstSortedIsFound) {
    if (test::NativeSeparator() != '/') GTEST_SKIP() << "the file system ignores case";
    Put("p/p.vcxproj", Vcxproj({"a.c", "A.c", "a.C", "TEST\\t.c", "test\\t.c"}));
    Put("p/a.c", "a\r\n");            // 3 bytes
    Put("p/A.c", "AA\r\n");           // 4
    Put("p/Test/t.c", "T\r\nT\r\n");  // 6, 3 lines
    Put("p/test/t.c", "t\r\n");       // 3, 2
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    // a.C is A.c, and TEST\t.c is Test/t.c: listed once, under the first name.
    EXPECT_EQ(test::Listed(result_), "a.c|A.c|TEST\\t.c|test\\t.c|");
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(result_.totalBytes, 3 + 4 + 6 + 3);
    EXPECT_EQ(result_.totalLines, 2 + 2 + 3 + 2);
}

// Names whose second byte is 0x5C (表 95 5C) or an ASCII letter (ア 83 41):
// a letter inside a two-byte character is no letter, and never matches
// another character (ャ is 83 61).
TEST_F(NamesTest, TwoByteCharactersStayWholeInTheLookup) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    const std::string hyou = "\x95\x5C";  // 表
    Put("p.dsp", Dsp({".\\" + hyou + "\\aB.C", ".\\" + hyou + "\\\x83\x61.c",
                      ".\\" + hyou + "x\\\x83\x41.C"}));
    Put(hyou + "/Ab.c", "int b;\r\n");        // 8 bytes, 2 lines
    Put(hyou + "/\x83\x41.c", "int a;\r\n");  // ア.c: not ャ.c
    Put(hyou + "X/\x83\x41.c", "a\r\n");      // 3, 2
    ASSERT_EQ(Count("p.dsp"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\n.\\" + hyou + "\\\x83\x61.c\r\n");
    EXPECT_EQ(result_.fileCount, 3);
    EXPECT_EQ(result_.totalBytes, 8 + 3);
    EXPECT_EQ(result_.totalLines, 2 + 2);
}

// A name in another code page (日本語 in EUC-JP read as code page 932 ends
// in a lead byte before the dot) keeps its extension and its folders: a
// missing C++ source and a C source in a folder, not files of no kind.
TEST_F(NamesTest, NamesInAnotherCodePageKeepTheirExtensionAndFolders) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    const std::string euc = "\xC6\xFC\xCB\xDC\xB8\xEC";
    Put("p.dsp", Dsp({".\\" + euc + ".cpp", ".\\" + euc + "\\a.c", ".\\" + euc + "/b.c"}));
    ASSERT_EQ(Count("p.dsp"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\n.\\" + euc + ".cpp\r\n.\\" + euc + "\\a.c\r\n.\\" + euc + "/b.c\r\n");
    EXPECT_EQ(result_.fileCount, 3);
}

// The listings that find names belong to one count: a file made after a
// count had listed its directory is found by the next count.
TEST_F(NamesTest, EachCountLooksAtTheDiskAfresh) {
    Put("p/p.vcxproj", Vcxproj({"src\\One.c", "src\\Two.c"}));
    Put("p/SRC/one.c", "1\r\n");
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\nsrc\\Two.c\r\n");
    EXPECT_EQ(result_.totalBytes, 3);
    Put("p/SRC/two.c", "2\r\n2\r\n");
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(result_.totalBytes, 3 + 6);
}

// Thousands of names in another case, on one thread and on sixteen: every
// file found, the same figures as the sizes written.
TEST_F(NamesTest, ManyNamesInAnotherCaseOnEveryThreadCount) {
    std::vector<std::string> includes;
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
    for (int d = 0; d < 40; ++d) {
        for (int f = 0; f < 50; ++f) {
            std::string dir = "Dir" + std::to_string(d);
            std::string file = "file" + std::to_string(f) + ".c";
            std::string text(static_cast<std::size_t>(d * 7 + f), 'x');
            text += "\r\n";
            for (int k = 0; k < f % 5; ++k) text += "l\r\n";
            Put("p/" + dir + "/" + file, text);
            bytes += static_cast<std::int64_t>(text.size());
            lines += 2 + f % 5;
            includes.push_back("DIR" + std::to_string(d) + "\\FILE" + std::to_string(f) + ".C");
        }
    }
    Put("p/p.vcxproj", Vcxproj(includes));
    for (unsigned threads : {1u, 16u}) {
        ASSERT_EQ(Count("p/p.vcxproj", threads), CountOutcome::kOk);
        EXPECT_EQ(Missing(), "") << threads;
        EXPECT_EQ(result_.fileCount, 2000) << threads;
        EXPECT_EQ(result_.totalBytes, bytes) << threads;
        EXPECT_EQ(result_.totalLines, lines) << threads;
    }
}

// One file named every way a project can name it is one file: of the
// project, and of the solution whose projects name it.
TEST_F(NamesTest, OneFileNamedManyWaysIsOneFile) {
    const std::string own = Windowsish(dir_.Join("own"));
    Put("own/p.vcxproj", Vcxproj({"a.cpp", "..\\own\\a.cpp", own + "\\a.cpp", "A.CPP",
                                  ".\\sub\\..\\a.cpp", "..\\OWN\\.\\A.cpp", "b.cpp"}));
    Put("own/a.cpp", "a\r\n");       // 3 bytes, 2 lines
    Put("own/b.cpp", "b\r\nb\r\n");  // 6, 3
    Put("other/q.vcxproj", Vcxproj({"..\\own\\A.cpp", own + "\\b.CPP", "c.cpp"}));
    Put("other/c.cpp", "c\r\n");  // 3, 2
    Put("all.sln", Sln({"own\\p.vcxproj", "other\\q.vcxproj"}));
    Put("w.dsw",
        "Project: \"p\"=.\\own\\p.dsp - Package Owner=<4>\r\n"
        "Project: \"q\"=.\\other\\q.dsp - Package Owner=<4>\r\n");
    Put("own/p.dsp", Dsp({"a.cpp"}));
    Put("other/q.dsp", Dsp({"..\\own\\a.cpp"}));
    const CaseRow rows[] = {
        {"own/p.vcxproj", "a.cpp|b.cpp|", "", 2, 3 + 6, 2 + 3},
        {"all.sln", "own\\a.cpp|own\\b.cpp|other\\c.cpp|", "", 3, 3 + 6 + 3, 2 + 3 + 2},
        // A workspace still counts a file that two of its projects share
        // once for each.
        {"w.dsw", ".\\own\\a.cpp|.\\other\\..\\own\\a.cpp|", "", 2, 3 + 3, 2 + 2},
    };
    for (const CaseRow& row : rows) {
        ASSERT_EQ(Count(row.chosen), CountOutcome::kOk) << row.chosen;
        EXPECT_EQ(test::Listed(result_), row.listed) << row.chosen;
        EXPECT_EQ(Missing(), row.missing) << row.chosen;
        EXPECT_EQ(result_.fileCount, row.files) << row.chosen;
        EXPECT_EQ(result_.totalBytes, row.bytes) << row.chosen;
        EXPECT_EQ(result_.totalLines, row.lines) << row.chosen;
    }
}

// Two missing names that differ in case only are one missing file, as
// Windows would take them.
TEST_F(NamesTest, MissingNamesInOtherCaseAreOneMissingFile) {
    Put("p/p.vcxproj", Vcxproj({"gone.c", "GONE.C", "..\\p\\Gone.c", "sub\\x.c", "SUB\\X.c"}));
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\ngone.c\r\nsub\\x.c\r\n");
    EXPECT_EQ(result_.fileCount, 2);
}

// A project that several entries of a solution name, however written, is
// read once and counted once.
TEST_F(NamesTest, AProjectNamedByManyEntriesIsReadOnce) {
    const std::string root = Windowsish(dir_.Path());
    Put("lib/lib.vcxproj", Vcxproj({"a.cpp"}));
    Put("lib/a.cpp", "a\r\n");
    Put("all.sln", Sln({"lib\\lib.vcxproj", "LIB\\Lib.vcxproj", ".\\lib\\..\\lib\\lib.vcxproj",
                        root + "\\lib\\lib.vcxproj"}));
    ASSERT_EQ(Count("all.sln"), CountOutcome::kOk);
    ASSERT_EQ(result_.projects.size(), 1u);
    EXPECT_EQ(result_.projects[0].path, "lib\\lib.vcxproj");
    EXPECT_EQ(result_.projects[0].files, 1u);
    EXPECT_EQ(test::Listed(result_), "lib\\a.cpp|");
    EXPECT_EQ(Missing(), "");
}

// A solution of a thousand entries that name one project loads it once.
TEST(NamesReaders, ASolutionLoadsAProjectOnceForAllItsEntries) {
    std::vector<std::string> entries;
    for (int i = 0; i < 1000; ++i) {
        entries.push_back(i % 3 == 0   ? "p\\p.vcxproj"
                          : i % 3 == 1 ? "P\\P.VCXPROJ"
                                       : ".\\p\\p.vcxproj");
    }
    std::string sln = Sln(entries);
    std::string project = Vcxproj({"a.cpp", "b.cpp"});
    int loads = 0;
    ProjectLoader load = [&](const char*, HeapBuffer& text, std::size_t* size) {
        ++loads;
        if (text.Allocate(project.size() + 1) != 0) return ReadOutcome::kNoMemory;
        std::copy(project.begin(), project.end(), text.Data());
        text.Data()[project.size()] = '\0';
        *size = project.size();
        return ReadOutcome::kOk;
    };
    CountResult result;
    Listing listing(result);
    ASSERT_EQ(ReadProjectFiles(listing, sln.c_str(), sln.size(), ProjectFormat::kSln, load),
              ReadOutcome::kOk);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(result.projects.size(), 1u);
    EXPECT_EQ(test::Listed(result), "p\\a.cpp|p\\b.cpp|");
}

// An import named from its own directory twice over names a longer file at
// every step; past the longest name a file can have it is no file, so the
// read ends, even with a loader that finds every name.
TEST(NamesReaders, AnImportThatNamesItselfLongerEveryTimeEnds) {
    std::string project =
        "<Project><Import Project=\"$(MSBuildThisFileDirectory)d\\$(MSBuildThisFileDirectory)"
        "s.vcxitems\"/><ItemGroup><ClCompile Include=\"a.cpp\"/></ItemGroup></Project>";
    int loads = 0;
    ProjectLoader load = [&](const char*, HeapBuffer& text, std::size_t* size) {
        ++loads;
        if (text.Allocate(project.size() + 1) != 0) return ReadOutcome::kNoMemory;
        std::copy(project.begin(), project.end(), text.Data());
        text.Data()[project.size()] = '\0';
        *size = project.size();
        return ReadOutcome::kOk;
    };
    CountResult result;
    Listing listing(result);
    ASSERT_EQ(
        ReadProjectFiles(listing, project.c_str(), project.size(), ProjectFormat::kVcxproj, load),
        ReadOutcome::kOk);
    EXPECT_LT(loads, 40);
    EXPECT_EQ(result.missing.size(), 1u);
    EXPECT_EQ(test::Listed(result).substr(0, 6), "a.cpp|");
}

}  // namespace
}  // namespace lm
