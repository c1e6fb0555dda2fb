#include "engine/projects/project_reader.h"

#include <gtest/gtest.h>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <cstdio>
#include <sys/stat.h>
#endif

#include "engine/count.h"
#include "engine/kinds.h"
#include "engine/report/formatters.h"
#include "support/codepage.h"
#include "support/file_handle.h"
#include "tests/common/count_fixture.h"
#include "tests/common/heap_faults.h"

namespace lm {
namespace {

std::string WithLf(std::string s) {
    std::string out;
    for (char c : s) {
        if (c != '\r') out += c;
    }
    return out;
}

const char kRule[] =
    "###############################################################################\r\n\r\n";

std::string DependencyOn(const std::string& name) {
    return "Package=<4>\r\n{{{\r\n    Begin Project Dependency\r\n    Project_Dep_Name " + name +
           "\r\n    End Project Dependency\r\n}}}\r\n\r\n";
}

std::string Entry(const std::string& name, const std::string& path) {
    return std::string(kRule) + "Project: \"" + name + "\"=" + path +
           " - Package Owner=<4>\r\n\r\nPackage=<5>\r\n{{{\r\n}}}\r\n\r\n";
}

std::string Dsp(const std::string& name, const std::string& sources) {
    return "# Microsoft Developer Studio Project File - Name=\"" + name +
           "\" - Package Owner=<4>\r\n# Microsoft Developer Studio Generated Build File, Format "
           "Version 6.00\r\n# ** DO NOT EDIT **\r\n\r\n# TARGTYPE \"Win32 (x86) Application\" "
           "0x0101\r\n\r\n!IF  \"$(CFG)\" == \"" +
           name +
           " - Win32 Release\"\r\n!ENDIF \r\n\r\n"
           "# Begin Target\r\n\r\n# Name \"" +
           name + " - Win32 Release\"\r\n" + sources + "# End Target\r\n# End Project\r\n";
}

std::string Source(const std::string& path) {
    return "# Begin Source File\r\n\r\nSOURCE=" + path + "\r\n# End Source File\r\n";
}

class ProjectReaderTest : public test::CountFixture {
  protected:
    // A workspace of three projects, two of them in subdirectories with
    // dependency blocks; four listed files are absent.
    void LayOutWorkspace(bool lf) {
        auto put = [&](const std::string& name, const std::string& text) {
            ASSERT_TRUE(dir_.Write(name, lf ? WithLf(text) : text)) << name;
        };
        put("all.dsw",
            "Microsoft Developer Studio Workspace File, Format Version 6.00\r\n"
            "# WARNING: DO NOT EDIT OR DELETE THIS WORKSPACE FILE!\r\n\r\n" +
                Entry("app", ".\\app\\app.dsp") + DependencyOn("lib") +
                Entry("lib", "lib\\lib.dsp") + DependencyOn("tool") + Entry("tool", ".\\tool.dsp") +
                DependencyOn("lib") + kRule +
                "Global:\r\n\r\nPackage=<5>\r\n{{{\r\n}}}\r\n\r\nPackage=<3>\r\n{{{\r\n}}}"
                "\r\n\r\n" +
                kRule);
        put("app/app.dsp",
            Dsp("app", "# Begin Group \"Source Files\"\r\n" + Source(".\\main.c") +
                           Source(".\\app.rc") + Source(".\\app.h") + Source(".\\absent1.c") +
                           Source("..\\shared\\common.c") +
                           "# Begin Custom Build\r\nSOURCE=.\\readme.txt\r\n# End Custom Build\r\n"
                           "# End Group\r\n"));
        put("lib/lib.dsp", Dsp("lib", Source("lib.c") + Source("\"lib two.c\"")));
        put("tool.dsp", Dsp("tool", Source("tool.c") + Source("lib\\lib.c")));
        put("app/main.c",
            "int main(void)\r\n{\r\n    return 0; // done\r\n}\r\n");  // 45 bytes, 5 lines
        put("app/app.rc", "// resources\r\n#include \"app.h\"\r\n");   // 32 bytes, 3 lines
        put("app/app.h", "#define X 1\r\n");                           // 13 bytes, 2 lines
        put("app/readme.txt", "not counted\r\n");
        put("shared/common.c", "/* common */\r\nint c;\r\n");  // 22 bytes, 3 lines
        put("lib/lib.c", "int lib;\r\n");                      // 10 bytes, 2 lines
        put("tool.c", "int tool;\r\n");                        // 11 bytes, 2 lines
    }

    CountOutcome Count(const std::string& chosen, ScanFlags flags) {
        return CountChosen(dir_.Join(chosen), flags);
    }
};

TEST_F(ProjectReaderTest, AWorkspaceCountsEveryListedFileOnce) {
    for (bool lf : {false, true}) {
        SCOPED_TRACE(lf ? "LF" : "CR LF");
        LayOutWorkspace(lf);
        CountResult job;
        ASSERT_EQ(test::CountAs(job, dir_.Join("all.dsw")), CountOutcome::kOk);
        EXPECT_EQ(test::Listed(job),
                  ".\\app\\.\\main.c|.\\app\\.\\app.rc|.\\app\\.\\app.h|.\\app\\.\\absent1.c|"
                  ".\\app\\..\\shared\\common.c|.\\app\\.\\readme.txt|lib\\lib.c|lib\\lib two.c|"
                  "tool.c|lib\\lib.c|");
        EXPECT_EQ(FormatMissing(job), "\r\n.\\app\\.\\absent1.c\r\nlib\\lib two.c\r\n");
        EXPECT_EQ(job.fileCount, 9);
        std::int64_t bytes = lf ? 45 - 4 + 32 - 2 + 13 - 1 + 22 - 2 + 10 - 1 + 11 - 1 + 10 - 1
                                : 45 + 32 + 13 + 22 + 10 + 11 + 10;
        EXPECT_EQ(job.totalBytes, bytes);
        EXPECT_EQ(job.totalLines, 5 + 3 + 2 + 3 + 2 + 2 + 2);
    }
}

TEST_F(ProjectReaderTest, ExclusionsApplyToListedFiles) {
    LayOutWorkspace(false);
    ASSERT_EQ(Count("all.dsw", kExcludeResource | kExcludeHeader | kExcludeComments),
              CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 7);
    EXPECT_EQ(result_.totalBytes, 45 + 22 + 10 + 11 + 10);
    EXPECT_EQ(result_.totalLines, 5 + 2 + 2 + 2 + 2);  // "/* common */" is taken off
}

TEST_F(ProjectReaderTest, AProjectThatCannotBeOpenedIsListedAndTheRestCounted) {
    LayOutWorkspace(false);
    ASSERT_TRUE(dir_.Write("all.dsw", Entry("gone", ".\\gone\\gone.dsp") +
                                          Entry("tool", ".\\tool.dsp") +
                                          Entry("last", "last.dsp")));
    ASSERT_EQ(Count("all.dsw", 0), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "tool.c|lib\\lib.c|");
    EXPECT_EQ(Missing(), "\r\n.\\gone\\gone.dsp\r\nlast.dsp\r\n");
    EXPECT_EQ(result_.totalBytes, 21);
}

TEST_F(ProjectReaderTest, WorkspaceFailures) {
    ASSERT_TRUE(dir_.Write("empty.dsw", ""));
    EXPECT_EQ(Count("empty.dsw", 0), CountOutcome::kCannotOpen);
    EXPECT_EQ(Count("absent.dsw", 0), CountOutcome::kCannotOpen);
    ASSERT_TRUE(dir_.Write("none.dsw", "Microsoft Developer Studio Workspace File\r\n"));
    EXPECT_EQ(Count("none.dsw", 0), CountOutcome::kOk);
    EXPECT_TRUE(result_.files.empty());
}

TEST_F(ProjectReaderTest, RunningOutOfMemoryFailsTheWholeWorkspace) {
    LayOutWorkspace(false);
    // Each allocation of the read fails in turn (the workspace's text, each
    // project's) until the read needs no more than it is given.
    int successes = 0;
    for (;; ++successes) {
        CountResult result;
        test::AllocationFaults faults(successes);
        CountOutcome r = test::CountAs(result, dir_.Join("all.dsw"), 0, 1);
        if (r == CountOutcome::kOk) break;
        EXPECT_EQ(r, CountOutcome::kNoMemory) << successes;
        ASSERT_LT(successes, 100);
    }
    EXPECT_GE(successes, 4);  // the workspace and its three projects
}

TEST_F(ProjectReaderTest, AWorkspaceReadsItsProjectsAsDspWhateverTheirNames) {
    ASSERT_TRUE(dir_.Write("w.dsw", Entry("v", "v.vbp") + Entry("self", "w.dsw")));
    ASSERT_TRUE(dir_.Write("v.vbp", "Form=f.frm\r\nSOURCE=x.c\r\n"));
    ASSERT_EQ(Count("w.dsw", 0), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "x.c|");
}

TEST_F(ProjectReaderTest, AJoinedPathTooLongForTheSystemIsListedAsMissing) {
    std::string deep(200, 'd');
    ASSERT_TRUE(dir_.Write("w.dsw", Entry("p", deep + "\\p.dsp")));
    std::string value(100, 'v');
    ASSERT_TRUE(dir_.Write(deep + "/p.dsp", Source(value + ".c") + Source("short.c")));
    ASSERT_EQ(Count("w.dsw", 0), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), deep + "\\" + value + ".c|" + deep + "\\short.c|");
    EXPECT_EQ(Missing(), "\r\n" + deep + "\\" + value + ".c\r\n" + deep + "\\short.c\r\n");
    EXPECT_EQ(result_.fileCount, 2);
}

TEST_F(ProjectReaderTest, AbsolutePathsInASubprojectStayAsWritten) {
    ASSERT_TRUE(dir_.Write("w.dsw", Entry("p", "sub\\p.dsp")));
    ASSERT_TRUE(
        dir_.Write("sub/p.dsp", Source("\\abs\\a.c") + Source("C:\\x\\b.c") + Source("/c.c")));
    ASSERT_EQ(Count("w.dsw", 0), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "\\abs\\a.c|C:\\x\\b.c|/c.c|");
}

TEST_F(ProjectReaderTest, ProjectTextsAppendAfterWhatIsListed) {
    CountResult result;
    Listing listing(result);
    const std::string a = Source("1.c") + Source("2.c");
    const std::string b = Source("3.c");
    ASSERT_EQ(ReadProjectText(listing, a.c_str(), a.size(), ProjectFormat::kDsp), ReadOutcome::kOk);
    ASSERT_EQ(ReadProjectText(listing, b.c_str(), b.size(), ProjectFormat::kDsp), ReadOutcome::kOk);
    EXPECT_EQ(test::Listed(result), "1.c|2.c|3.c|");
    EXPECT_EQ(ReadProjectText(listing, b.c_str(), b.size(), ProjectFormat::kDsw),
              ReadOutcome::kCannotOpen);
    EXPECT_EQ(ReadProjectText(listing, b.c_str(), b.size(), static_cast<ProjectFormat>(99)),
              ReadOutcome::kCannotOpen);
    EXPECT_EQ(ReadProjectText(listing, "", 0, ProjectFormat::kDsp), ReadOutcome::kOk);
    EXPECT_EQ(test::Listed(result), "1.c|2.c|3.c|");
}

// The directory of a project joins its files whole characters at a time:
// 機能 and 表 end in the byte 0x5C, which is no separator there.
TEST_F(ProjectReaderTest, ProjectDirectoriesEndingInA5CByteKeepTheirSeparator) {
    ASSERT_EQ(UseAnsiCodePage(932), 0);
    const struct {
        const char* dir;
        const char* listed;
    } cases[] = {
        {"\x8B\x40\x94\x5C", "\x8B\x40\x94\x5C\\f.c|"},  // 機能
        {"sub\\\x95\x5C", "sub\\\x95\x5C\\f.c|"},        // sub\表
        {"\x83\x5C\\", "\x83\x5C\\f.c|"},                // ソ\ (its own separator)
        {"\x95\x5C\x95\x5C/", "\x95\x5C\x95\x5C/f.c|"},  // 表表/
    };
    for (const auto& c : cases) {
        CountResult result;
        Listing listing(result);
        listing.BeginProject(kNoProject, c.dir, CountMode::kCStyle);
        ASSERT_TRUE(listing.AddFile("f.c"));
        ASSERT_TRUE(listing.AddFile("f.c"));
        EXPECT_EQ(test::Listed(result), std::string(c.listed) + c.listed) << c.dir;
    }
#if !defined(_WIN32)
    ASSERT_EQ(UseAnsiCodePage(65001), 0);
#endif
}

TEST_F(ProjectReaderTest, AVisualBasicProjectCountsUnderTheApostropheRule) {
    ASSERT_TRUE(dir_.Write("app.vbp",
                           "Type=Exe\r\nForm=main.frm\r\nModule=Util; util.bas\r\n"
                           "Class=Thing; thing.cls\r\nForm=absent.frm\r\nResFile32=\"app.res\"\r\n"
                           "Startup=\"Main\"\r\n"));
    ASSERT_TRUE(dir_.Write("main.frm", "' form\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n"));
    ASSERT_TRUE(dir_.Write("util.bas", "' util\r\n' more\r\nPublic X\r\n"));
    ASSERT_TRUE(dir_.Write("thing.cls", "Option Explicit\r\n"));
    ASSERT_EQ(Count("app.vbp", kExcludeComments), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "main.frm|util.bas|thing.cls|absent.frm|");
    EXPECT_EQ(result_.fileCount, 4);
    EXPECT_EQ(result_.totalLines, 3 + 2 + 2);
    EXPECT_EQ(Missing(), "\r\nabsent.frm\r\n");
}

TEST_F(ProjectReaderTest, AVisualCppNetProjectCountsItsFiles) {
    ASSERT_TRUE(dir_.Write(
        "app.vcproj",
        "<?xml version=\"1.0\" encoding=\"shift_jis\"?>\r\n<VisualStudioProject>\r\n"
        "\t<Files>\r\n\t\t<File\r\n\t\t\tRelativePath=\".\\src\\main.cpp\">\r\n"
        "\t\t\t<FileConfiguration\r\n\t\t\t\tName=\"Debug|Win32\">\r\n\t\t\t</"
        "FileConfiguration>\r\n"
        "\t\t</File>\r\n\t\t<File\r\n\t\t\tRelativePath=\"Q&amp;A.h\">\r\n\t\t</File>\r\n"
        "\t</Files>\r\n</VisualStudioProject>\r\n"));
    ASSERT_TRUE(dir_.Write("src/main.cpp", "// main\r\nint main() { return 0; }\r\n"));
    ASSERT_TRUE(dir_.Write("Q&A.h", "#pragma once\r\n"));
    ASSERT_EQ(Count("app.vcproj", kExcludeComments), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), ".\\src\\main.cpp|Q&A.h|");
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(result_.totalLines, 2 + 2);
}

// A workspace whose project sits in 機能\ (the second byte of 能 is 0x5C)
// finds that project's files, from a relative and from an absolute name.
TEST_F(ProjectReaderTest, AProjectInAFolderEndingInA5CByteFindsItsFiles) {
    ASSERT_EQ(UseAnsiCodePage(932), 0);
    const std::string folder = "\x8B\x40\x94\x5C";  // 機能
#if defined(_WIN32)
    ASSERT_TRUE(CreateDirectoryA(dir_.Join(folder).c_str(), nullptr));
    auto put = [&](const std::string& name, const std::string& bytes) {
        HANDLE f = CreateFileA(dir_.Join(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0,
                               nullptr);
        ASSERT_NE(f, INVALID_HANDLE_VALUE) << name;
        DWORD written = 0;
        WriteFile(f, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(f);
    };
    put(folder + "\\p.dsp", Source("f.c") + Source("\x95\x5C.c"));
    put(folder + "\\f.c", "a\r\nb\r\n");
    put(folder + "\\\x95\x5C.c", "x\r\n");
#else
    // Linux names are bytes: the code page 932 ones are written as they are,
    // past the test helpers, which turn every 0x5C into "/".
    const std::string base = dir_.Path() + "/" + folder;
    ASSERT_EQ(mkdir(base.c_str(), 0700), 0);
    auto put = [&](const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen((base + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    put("p.dsp", Source("f.c") + Source("\x95\x5C.c"));
    put("f.c", "a\r\nb\r\n");
    put("\x95\x5C.c", "x\r\n");
#endif
    ASSERT_TRUE(dir_.Write("w.dsw", Entry("p", folder + "\\p.dsp")));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Count("w.dsw", 0), CountOutcome::kOk);
        EXPECT_EQ(test::Listed(result_), folder + "\\f.c|" + folder + "\\\x95\x5C.c|");
        EXPECT_EQ(Missing(), "");
        EXPECT_EQ(result_.totalBytes, 9);
        EXPECT_EQ(result_.totalLines, 5);
    }
    UseAnsiCodePage(65001);
}

}  // namespace
}  // namespace lm
