// Today's Visual Studio files counted through the one entry point: the
// fixtures of tests/fixtures/vs against the figures that EXPECTED.md works
// out by hand, and small projects laid out in temporary directories for
// wildcards, properties, Remove and Exclude, files shared between projects,
// projects that cannot be read, and names in code page 932.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"
#include "tests/common/heap_faults.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

// A native path below tests/fixtures/vs; relative uses "/".
std::string Fixture(const std::string& relative) {
    std::string path = std::string(LM_FIXTURES_DIR) + "/vs/" + relative;
    for (char& c : path) {
        if (c == '/') c = test::NativeSeparator();
    }
    return path;
}

// A UTF-8 name as the count lists it: in the system code page.
std::string System(const std::string& utf8) {
    ConvertedText converted = Utf8ToSystem(utf8);
    EXPECT_TRUE(converted.complete) << utf8;
    return converted.out;
}

struct ProjectFigures {
    const char* path;
    ProjectStatus status;
    std::uint32_t files;
    std::uint64_t bytes;
    std::uint64_t lines;
};

std::string Describe(const std::vector<ProjectEntry>& projects) {
    std::string out;
    for (const ProjectEntry& p : projects) {
        out += p.path + " " + ProjectStatusName(p.status) + " " + std::to_string(p.files) + "/" +
               std::to_string(p.bytes) + "/" + std::to_string(p.lines) + "|";
    }
    return out;
}

std::string Describe(const std::vector<ProjectFigures>& projects) {
    std::string out;
    for (const ProjectFigures& p : projects) {
        out += System(p.path) + " " + ProjectStatusName(p.status) + " " + std::to_string(p.files) +
               "/" + std::to_string(p.bytes) + "/" + std::to_string(p.lines) + "|";
    }
    return out;
}

struct FixtureCase {
    const char* chosen;
    const char* listed;  // UTF-8, each name followed by "|"
    std::vector<ProjectFigures> projects;
};

// What each fixture lists, and each project's figures, as EXPECTED.md works
// them out (the totals are checked from its table by
// expected_figures_test.cpp). The shared items come where app imports them,
// before its own; the solution counts them once, under app, which names them
// first. App.config is listed, of no kind; so are the solution's own items
// (two texts), with the solution as their project.
const std::vector<FixtureCase>& FixtureCases() {
    static const std::vector<FixtureCase> cases = {
        {"Solution.sln",
         "app\\..\\shared\\shared.cpp|app\\..\\shared\\shared.h|app\\main.cpp|app\\app.h|"
         "app\\app.rc|lib\\core\\core.cpp|lib\\core\\core.h|vbclassic\\Module1.vb|"
         "vbclassic\\My "
         "Project\\AssemblyInfo.vb|vbclassic\\App.config|vbsdk\\Program.vb|vbsdk\\Util\\Helper.vb|"
         "csharp\\Program.cs|csharp\\Helpers\\A.cs|csharp\\Helpers\\B.cs|docs\\notes.txt|README."
         "txt|",
         {{"app\\app.vcxproj", ProjectStatus::kRead, 5, 374, 28},
          {"lib\\core\\core.vcxproj", ProjectStatus::kRead, 2, 125, 12},
          {"shared\\shared.vcxitems", ProjectStatus::kRead, 0, 0, 0},
          {"vbclassic\\vbclassic.vbproj", ProjectStatus::kRead, 2, 192, 13},
          {"vbsdk\\vbsdk.vbproj", ProjectStatus::kRead, 2, 208, 12},
          {"csharp\\csharp.csproj", ProjectStatus::kRead, 3, 268, 18},
          {"Solution.sln", ProjectStatus::kRead, 0, 0, 0}}},
        {"Solution.slnx",
         "docs/notes.txt|README.txt|"
         "app\\..\\shared\\shared.cpp|app\\..\\shared\\shared.h|app\\main.cpp|app\\app.h|"
         "app\\app.rc|csharp\\Program.cs|csharp\\Helpers\\A.cs|csharp\\Helpers\\B.cs|"
         "lib/core\\core.cpp|lib/core\\core.h|vbclassic\\Module1.vb|"
         "vbclassic\\My "
         "Project\\AssemblyInfo.vb|vbclassic\\App.config|vbsdk\\Program.vb|vbsdk\\Util\\Helper.vb|",
         {{"Solution.slnx", ProjectStatus::kRead, 0, 0, 0},
          {"app/app.vcxproj", ProjectStatus::kRead, 5, 374, 28},
          {"csharp/csharp.csproj", ProjectStatus::kRead, 3, 268, 18},
          {"lib/core/core.vcxproj", ProjectStatus::kRead, 2, 125, 12},
          {"shared/shared.vcxitems", ProjectStatus::kRead, 0, 0, 0},
          {"vbclassic/vbclassic.vbproj", ProjectStatus::kRead, 2, 192, 13},
          {"vbsdk/vbsdk.vbproj", ProjectStatus::kRead, 2, 208, 12}}},
        {"app/app.vcxproj",
         "..\\shared\\shared.cpp|..\\shared\\shared.h|main.cpp|app.h|app.rc|",
         {}},
        {"lib/core/core.vcxproj", "core.cpp|core.h|", {}},
        {"shared/shared.vcxitems", "shared.cpp|shared.h|", {}},
        {"vbclassic/vbclassic.vbproj", "Module1.vb|My Project\\AssemblyInfo.vb|App.config|", {}},
        {"vbsdk/vbsdk.vbproj", "Program.vb|Util\\Helper.vb|", {}},
        {"csharp/csharp.csproj", "Program.cs|Helpers\\A.cs|Helpers\\B.cs|", {}},
        // C++, C#, VB, a C# shared project and a WiX setup, as one solution:
        // the shared project's file comes first through cs, which imports
        // it; the setup is not read; README.md is of no kind.
        {"mixed/Mixed.sln",
         "native\\native.cpp|native\\native.h|cs\\Models\\Item.cs|cs\\Program.cs|"
         "cs\\..\\shared\\Shared.cs|vb\\Helper.vb|README.md|include\\version.h|",
         {{"native\\native.vcxproj", ProjectStatus::kRead, 2, 113, 10},
          {"cs\\cs.csproj", ProjectStatus::kRead, 3, 301, 19},
          {"vb\\vb.vbproj", ProjectStatus::kRead, 1, 151, 7},
          {"shared\\shared.shproj", ProjectStatus::kRead, 0, 0, 0},
          {"setup\\setup.wixproj", ProjectStatus::kNotCounted, 0, 0, 0},
          {"Mixed.sln", ProjectStatus::kRead, 1, 59, 4}}},
        {"mixed/Mixed.slnx",
         "include/version.h|README.md|cs\\Models\\Item.cs|cs\\Program.cs|"
         "cs\\..\\shared\\Shared.cs|native\\native.cpp|native\\native.h|vb\\Helper.vb|",
         {{"Mixed.slnx", ProjectStatus::kRead, 1, 59, 4},
          {"cs/cs.csproj", ProjectStatus::kRead, 3, 301, 19},
          {"native/native.vcxproj", ProjectStatus::kRead, 2, 113, 10},
          {"setup/setup.wixproj", ProjectStatus::kNotCounted, 0, 0, 0},
          {"shared/shared.shproj", ProjectStatus::kRead, 0, 0, 0},
          {"vb/vb.vbproj", ProjectStatus::kRead, 1, 151, 7}}},
        {"mixed/cs/cs.csproj", "Models\\Item.cs|Program.cs|..\\shared\\Shared.cs|", {}},
        {"mixed/shared/shared.shproj", "Shared.cs|", {}},
        {"mixed/shared/shared.projitems", "Shared.cs|", {}},
        {"vs2008/app2008.sln",
         u8".\\表示.cpp|.\\機能\\機能.cpp|.\\Q&A.cpp|.\\ソース.h|",
         {{"app2008.vcproj", ProjectStatus::kRead, 4, 190, 16}}},
        {"vs2008/app2008.vcproj", u8".\\表示.cpp|.\\機能\\機能.cpp|.\\Q&A.cpp|.\\ソース.h|", {}},
        {"vb6/group.vbg",
         "app\\Form1.frm|app\\Module1.bas|lib\\Class1.cls|",
         {{"app\\app.vbp", ProjectStatus::kRead, 2, 318, 16},
          {"lib\\lib.vbp", ProjectStatus::kRead, 1, 173, 10}}},
    };
    return cases;
}

// Linux names the Japanese files in UTF-8; Windows (Wine) under code page
// 932 spells them in Shift-JIS. Each count is made twice, on one thread and
// on several, and gives the same result each time.
TEST(VsReaders, FixturesCountAsWorkedOutByHand) {
    for (unsigned codePage : {kCodePageUtf8, kCodePageShiftJis}) {
        test::CodePageScope scope(codePage);
        if (!scope.Active()) continue;
        // The POSIX build under 932 spells names in Shift-JIS, which the
        // UTF-8 names on this disk are not.
        if (codePage == kCodePageShiftJis && test::NativeSeparator() == '/') continue;
        for (const FixtureCase& c : FixtureCases()) {
            SCOPED_TRACE(std::string(c.chosen) + " in code page " + std::to_string(codePage));
            for (unsigned threads : {1u, 4u, 1u}) {
                CountResult result;
                ASSERT_EQ(test::CountAs(result, Fixture(c.chosen), 0, threads), CountOutcome::kOk);
                EXPECT_EQ(test::Listed(result), System(c.listed));
                EXPECT_EQ(FormatMissing(result), "");
                EXPECT_EQ(Describe(result.projects), Describe(c.projects));
            }
        }
    }
}

// The report names the setup project, which is not read, after the
// figures; with comment lines left out, the six comment lines of the
// sources go (one in native.cpp, two in Program.cs, one each in Shared.cs,
// Helper.vb and version.h).
TEST(VsReaders, TheMixedSolutionsReportNamesTheProjectNotRead) {
    for (const char* chosen : {"mixed/Mixed.sln", "mixed/Mixed.slnx"}) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, Fixture(chosen), kExcludeComments), CountOutcome::kOk);
        EXPECT_EQ(result.totalLines, 40 - 6) << chosen;
        std::string setup = std::string(chosen).find("slnx") != std::string::npos
                                ? "setup/setup.wixproj"
                                : "setup\\setup.wixproj";
        EXPECT_EQ(FormatShownText(result),
                  FormatReport(result) + "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n\r\n" +
                      setup + "\r\n")
            << chosen;
    }
}

// Each listed file with its status, "path:status|".
std::string Statuses(const CountResult& result) {
    std::string out;
    for (const FileEntry& e : result.files)
        out += std::string(e.path, e.length) + ":" + FileStatusName(e.status) + "|";
    return out;
}

// A UWP-style C++ project (tests/fixtures/vs/uwp, figures in EXPECTED.md):
// files in a build's output folder, MIDL's default outputs, a custom build
// step's Outputs and MIDL's outputs moved by the item's metadata are build
// outputs, after the two files that are really missing; the proxy that is
// checked in is counted. Headers left out (-H) are no build outputs.
TEST(VsReaders, BuildOutputsAreListedApartFromMissingFiles) {
    const std::string kMissing =
        "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n";
    const std::string kBuilt =
        "\r\n\r\n以下のファイルはビルドで生成されるため計測していません。\r\n";
    const struct {
        const char* chosen;
        const char* dir;  // the project's, as the chosen file sees it
        ScanFlags flags;
        std::int32_t files;
        std::int64_t bytes, lines;
        const char* statuses;  // with dir before each path
        const char* missing;
        const char* built;
    } cases[] = {
        {"uwp/Widgets/Widgets.vcxproj", "", 0, 7, 302, 22,
         "pch.h:counted|App.xaml.h:counted|PurchaseOrder.wsdl.h:build output|"
         "generated\\Service.h:build output|pch.cpp:counted|App.xaml.cpp:counted|"
         "$(GeneratedFilesDir)module.g.cpp:build output|$(IntDir)dlldata.c:build output|"
         "Widget_i.c:build output|Widget_p.c:counted|PurchaseOrder.wsdl.c:build output|"
         "generated\\Service_i.c:build output|Service_i.c:missing|gone.cpp:missing|"
         "Widget.idl:other kind|Service.idl:other kind|PurchaseOrder.wsdl:other kind|",
         "Service_i.c|gone.cpp|",
         "PurchaseOrder.wsdl.h|generated\\Service.h|$(GeneratedFilesDir)module.g.cpp|"
         "$(IntDir)dlldata.c|Widget_i.c|PurchaseOrder.wsdl.c|generated\\Service_i.c|"},
        {"uwp/Uwp.sln", "Widgets\\", 0, 7, 302, 22, nullptr, "Service_i.c|gone.cpp|",
         "PurchaseOrder.wsdl.h|generated\\Service.h|$(GeneratedFilesDir)module.g.cpp|"
         "$(IntDir)dlldata.c|Widget_i.c|PurchaseOrder.wsdl.c|generated\\Service_i.c|"},
        // Less pch.h 3/36 and App.xaml.h 6/58; the two generated headers are
        // excluded headers.
        {"uwp/Uwp.sln", "Widgets\\", kExcludeHeader, 5, 302 - 36 - 58, 22 - 3 - 6, nullptr,
         "Service_i.c|gone.cpp|",
         "$(GeneratedFilesDir)module.g.cpp|$(IntDir)dlldata.c|Widget_i.c|PurchaseOrder.wsdl.c|"
         "generated\\Service_i.c|"},
    };
    auto lines = [](const std::string& dir, const std::string& list) {
        std::string out;
        for (std::size_t at = 0; at < list.size();) {
            std::size_t bar = list.find('|', at);
            out += "\r\n" + dir + list.substr(at, bar - at);
            at = bar + 1;
        }
        return out + "\r\n";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        for (unsigned threads : {1u, 4u}) {
            CountResult result;
            ASSERT_EQ(test::CountAs(result, Fixture(c.chosen), c.flags, threads),
                      CountOutcome::kOk);
            EXPECT_EQ(result.fileCount, c.files);
            EXPECT_EQ(result.totalBytes, c.bytes);
            EXPECT_EQ(result.totalLines, c.lines);
            if (c.statuses != nullptr) {
                EXPECT_EQ(Statuses(result), c.statuses);
            }
            EXPECT_EQ(FormatShownText(result), FormatReport(result) + kMissing +
                                                   lines(c.dir, c.missing) + kBuilt +
                                                   lines(c.dir, c.built));
            if (result.projects.size() == 1) {
                EXPECT_EQ(result.projects[0].files, static_cast<std::uint32_t>(c.files));
                EXPECT_EQ(result.projects[0].lines, static_cast<std::uint64_t>(c.lines));
            }
        }
    }
}

TEST(VsReaders, ExclusionsApplyToTheSolutionsFiles) {
    CountResult result;
    ASSERT_EQ(test::CountAs(result, Fixture("Solution.sln"), kExcludeHeader | kExcludeResource),
              CountOutcome::kOk);
    // Less app.h 4/40, app.rc 7/61, shared.h 4/31, core.h 4/31.
    EXPECT_EQ(result.fileCount, 14 - 4);
    EXPECT_EQ(result.totalBytes, 1167 - 40 - 61 - 31 - 31);
    EXPECT_EQ(result.totalLines, 83 - 4 - 7 - 4 - 4);
}

// Each allocation of the read fails in turn until the read needs no more
// than it is given: until then the count fails whole, never with a project
// or a file left out of the list. (A file's own buffer that cannot be had
// makes that file missing, as any file that cannot be read.)
TEST(VsReaders, RunningOutOfMemoryFailsTheWholeSolution) {
    const FixtureCase& whole = FixtureCases()[0];
    int successes = 0;
    for (;; ++successes) {
        CountResult result;
        test::AllocationFaults faults(successes);
        CountOutcome r = test::CountAs(result, Fixture(whole.chosen), 0, 1);
        if (r == CountOutcome::kOk) {
            EXPECT_EQ(test::Listed(result), whole.listed);
            ASSERT_EQ(result.projects.size(), whole.projects.size());
            for (std::size_t i = 0; i < whole.projects.size(); ++i)
                EXPECT_EQ(result.projects[i].status, whole.projects[i].status) << i;
            break;
        }
        EXPECT_EQ(r, CountOutcome::kNoMemory) << successes;
        ASSERT_LT(successes, 5000);
    }
    EXPECT_GE(successes, 7);  // the solution and its six projects
}

std::string Vcxproj(const std::string& body) {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
           "<Project DefaultTargets=\"Build\" "
           "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n" +
           body + "</Project>\r\n";
}

std::string ItemGroup(const std::string& items) {
    return "  <ItemGroup>\r\n" + items + "  </ItemGroup>\r\n";
}

std::string Item(const std::string& element, const std::string& attributes) {
    return "    <" + element + " " + attributes + " />\r\n";
}

constexpr const char* kCppType = "{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}";

std::string SlnEntry(const std::string& type, const std::string& name, const std::string& path) {
    return "Project(\"" + type + "\") = \"" + name + "\", \"" + path +
           "\", \"{00000000-0000-0000-0000-000000000001}\"\r\nEndProject\r\n";
}

std::string Sln(const std::string& entries) {
    return "\xEF\xBB\xBF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n" +
           entries + "Global\r\nEndGlobal\r\n";
}

class VsReadersTest : public test::CountFixture {
  protected:
    void Put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(dir_.Write(name, bytes)) << name;
    }
    CountOutcome Count(const std::string& chosen, ScanFlags flags = 0) {
        return CountChosen(dir_.Join(chosen), flags);
    }
};

// "*", "?" and "**" are listed from the disk in MSBuild's order; Exclude
// takes files off, wherever the project is seen from.
TEST_F(VsReadersTest, WildcardsExpandInSortedOrder) {
    Put("proj/p.vcxproj",
        Vcxproj(
            ItemGroup(Item("ClCompile", "Include=\"src\\**\\*.cpp\" Exclude=\"src\\skip\\**\"") +
                      Item("ClInclude", "Include=\"*.h;inc\\?.h\""))));
    for (const char* name : {"src/b.cpp", "src/a.cpp", "src/deep/c.cpp", "src/skip/s.cpp", "x.h",
                             "inc/1.h", "inc/12.h", "src/a.txt"}) {
        Put(std::string("proj/") + name, "x\r\n");
    }
    Put("all.sln", Sln(SlnEntry(kCppType, "p", "proj\\p.vcxproj")));
    const struct {
        const char* chosen;
        const char* listed;
    } cases[] = {
        {"proj/p.vcxproj", "src\\a.cpp|src\\b.cpp|src\\deep\\c.cpp|x.h|inc\\1.h|"},
        {"all.sln",
         "proj\\src\\a.cpp|proj\\src\\b.cpp|proj\\src\\deep\\c.cpp|proj\\x.h|"
         "proj\\inc\\1.h|"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Count(c.chosen), CountOutcome::kOk) << c.chosen;
        EXPECT_EQ(test::Listed(result_), c.listed) << c.chosen;
        EXPECT_EQ(Missing(), "") << c.chosen;
        EXPECT_EQ(result_.totalLines, 5 * 2) << c.chosen;
    }
}

// The directory properties take their values as the chosen file's
// directory sees them; $(SolutionDir) is the project's own directory when it
// is chosen alone; $(Configuration) is the project's first configuration. A
// property that nothing defines stays, and its file is never opened.
TEST_F(VsReadersTest, PropertiesTakeTheirValues) {
    Put("sub/p.vcxproj",
        Vcxproj(ItemGroup(Item("ClCompile", "Include=\"$(MSBuildProjectDirectory)\\a.cpp\"") +
                          Item("ClCompile", "Include=\"$(ProjectDir)b.cpp\"") +
                          Item("ClCompile", "Include=\"$(SolutionDir)c.cpp\"") +
                          Item("ClCompile", "Include=\"$(msbuildthisfiledirectory)d.cpp\"") +
                          Item("ClCompile", "Include=\"$(NotDefined)\\e.cpp\""))));
    Put("sub/a.cpp", "a\r\n");        // 2 lines
    Put("sub/b.cpp", "b\r\n");        // 2
    Put("sub/c.cpp", "c\r\n");        // 2: the project's own
    Put("c.cpp", "c\r\nc\r\nc\r\n");  // 4: the solution's
    Put("sub/d.cpp", "d\r\n");        // 2
    Put("sub/$(NotDefined)/e.cpp", "e\r\n");
    Put("all.sln", Sln(SlnEntry(kCppType, "p", "sub\\p.vcxproj")));
    const struct {
        const char* chosen;
        const char* listed;
        const char* missing;
        std::int64_t lines;
    } cases[] = {
        {"sub/p.vcxproj", "a.cpp|b.cpp|c.cpp|d.cpp|$(NotDefined)\\e.cpp|",
         "\r\n$(NotDefined)\\e.cpp\r\n", 2 + 2 + 2 + 2},
        {"all.sln", "sub\\a.cpp|sub\\b.cpp|c.cpp|sub\\d.cpp|sub\\$(NotDefined)\\e.cpp|",
         "\r\nsub\\$(NotDefined)\\e.cpp\r\n", 2 + 2 + 4 + 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Count(c.chosen), CountOutcome::kOk) << c.chosen;
        EXPECT_EQ(test::Listed(result_), c.listed) << c.chosen;
        EXPECT_EQ(Missing(), c.missing) << c.chosen;
        EXPECT_EQ(result_.fileCount, 5) << c.chosen;
        EXPECT_EQ(result_.totalLines, c.lines) << c.chosen;
    }
}

TEST_F(VsReadersTest, RemoveExcludeAndTheItemsThatNameNoFile) {
    for (const char* name : {"a.cpp", "gen1.cpp", "gen2.cpp", "dbg.cpp", "readme.txt", "t.cpp"}) {
        Put(name, "x\r\n");
    }
    const struct {
        const char* what;
        std::string body;
        const char* listed;
    } cases[] = {
        {"Remove takes earlier items away",
         ItemGroup(Item("ClCompile", "Include=\"*.cpp\"") +
                   Item("ClCompile", "Remove=\"gen*.cpp\"")),
         "a.cpp|dbg.cpp|t.cpp|"},
        {"Remove of another element",
         ItemGroup(Item("ClCompile", "Include=\"a.cpp\"") + Item("ClInclude", "Remove=\"a.cpp\"")),
         "a.cpp|"},
        {"Remove before the item",
         ItemGroup(Item("ClCompile", "Remove=\"a.cpp\"") + Item("ClCompile", "Include=\"a.cpp\"")),
         "a.cpp|"},
        {"Exclude of several",
         ItemGroup(Item("ClCompile", "Include=\"*.cpp\" Exclude=\"gen1.cpp; gen2.cpp;t.*\"")),
         "a.cpp|dbg.cpp|"},
        {"each file once",
         ItemGroup(Item("ClCompile", "Include=\"a.cpp;A.CPP;.\\a.cpp\"") +
                   Item("ClInclude", "Include=\"x\\..\\a.cpp\"")),
         "a.cpp|"},
        {"configurations, references, imports",
         ItemGroup(Item("ProjectConfiguration", "Include=\"Debug|Win32\"") +
                   Item("Reference", "Include=\"System\"") + Item("Import", "Include=\"System\"") +
                   Item("ProjectReference", "Include=\"t.cpp\"") +
                   Item("None", "Include=\"readme.txt\"")),
         "readme.txt|"},
        {"conditions for the first configuration",
         "  <ItemGroup Condition=\"'$(Configuration)'=='Debug'\">\r\n" +
             Item("ClCompile", "Include=\"dbg.cpp\"") + "  </ItemGroup>\r\n" +
             ItemGroup(Item("ClCompile", "Include=\"a.cpp\" Condition=\"false\"")),
         "dbg.cpp|"},
        {"items of a target are run, not read",
         "  <Target Name=\"X\">\r\n" + ItemGroup(Item("ClCompile", "Include=\"t.cpp\"")) +
             "  </Target>\r\n",
         ""},
    };
    for (const auto& c : cases) {
        Put("p.vcxproj", Vcxproj(c.body));
        ASSERT_EQ(Count("p.vcxproj"), CountOutcome::kOk) << c.what;
        EXPECT_EQ(test::Listed(result_), c.listed) << c.what;
        EXPECT_EQ(Missing(), "") << c.what;
    }
}

// The SDK's Compile items come first; EnableDefaultCompileItems false (in
// any property group, even after the items) leaves only the project's own.
TEST_F(VsReadersTest, SdkStyleProjectsHaveTheDefaultCompileItems) {
    for (const char* name :
         {"Program.vb", "a/b/Deep.vb", "bin/Debug/x.vb", "obj/y.vb", "Old/z.vb", "Extra.vb.txt"}) {
        Put(std::string("vb/") + name, "Module M\r\nEnd Module\r\n");
    }
    const std::string sdk = "\xEF\xBB\xBF<Project Sdk=\"Microsoft.NET.Sdk\">\r\n";
    const struct {
        std::string text;
        const char* listed;
    } cases[] = {
        {sdk + "</Project>\r\n", "vb\\a\\b\\Deep.vb|vb\\Old\\z.vb|vb\\Program.vb|"},
        {sdk +
             ItemGroup(Item("Compile", "Remove=\"Old\\**\"") +
                       Item("Compile", "Include=\"bin\\Debug\\x.vb;Program.vb\"")) +
             "</Project>\r\n",
         "vb\\a\\b\\Deep.vb|vb\\Program.vb|vb\\bin\\Debug\\x.vb|"},
        {sdk + ItemGroup(Item("Compile", "Include=\"Program.vb\"")) +
             "  <PropertyGroup>\r\n    <EnableDefaultCompileItems> false "
             "</EnableDefaultCompileItems>\r\n  </PropertyGroup>\r\n</Project>\r\n",
         "vb\\Program.vb|"},
        // Not SDK-style: no default items.
        {Vcxproj(ItemGroup(Item("Compile", "Include=\"Program.vb\""))), "vb\\Program.vb|"},
    };
    Put("all.sln", Sln(SlnEntry("{778DAE3C-4631-46EA-AA77-85C1314464D9}", "vb", "vb\\vb.vbproj")));
    for (const auto& c : cases) {
        Put("vb/vb.vbproj", c.text);
        ASSERT_EQ(Count("all.sln"), CountOutcome::kOk) << c.listed;
        EXPECT_EQ(test::Listed(result_), c.listed);
        EXPECT_EQ(result_.projects.size(), 1u);
    }
}

// A file that two projects name, however each spells it, is counted once,
// under the first; projects of other kinds are entries that are not
// counted; one that cannot be read is missing and the rest are counted.
TEST_F(VsReadersTest, SolutionsCountSharedFilesOnceAndGoOnPastMissingProjects) {
    Put("p1/p1.vcxproj", Vcxproj(ItemGroup(Item("ClCompile", "Include=\"..\\common\\x.cpp\"") +
                                           Item("ClCompile", "Include=\"own1.cpp\""))));
    Put("p2/p2.vcxproj", Vcxproj(ItemGroup(Item("ClCompile", "Include=\"../COMMON/./x.cpp\"") +
                                           Item("ClCompile", "Include=\"own2.cpp\"") +
                                           Item("ClCompile", "Include=\"absent.cpp\""))));
    Put("common/x.cpp", "x\r\nx\r\n");  // 3 lines, 6 bytes
    Put("p1/own1.cpp", "1\r\n");        // 2, 3
    Put("p2/own2.cpp", "2\r\n");        // 2, 3
    Put("cs/cs.csproj", "<Project />");
    Put("all.sln",
        Sln(SlnEntry(kCppType, "p1", "p1\\p1.vcxproj") +
            SlnEntry(kCppType, "gone", "gone\\gone.vcxproj") +
            SlnEntry("{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}", "cs", "cs\\cs.csproj") +
            SlnEntry("{E24C65DC-7377-472B-9ABA-BC803B73C61A}", "site", "http://localhost/site") +
            SlnEntry("{2150E333-8FDC-42A3-9474-1A3956D46DE8}", "Folder", "Folder") +
            SlnEntry(kCppType, "p2", "p2\\p2.vcxproj")));
    ASSERT_EQ(Count("all.sln"), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_),
              "p1\\..\\common\\x.cpp|p1\\own1.cpp|p2\\own2.cpp|p2\\absent.cpp|");
    EXPECT_EQ(Missing(), "\r\ngone\\gone.vcxproj\r\np2\\absent.cpp\r\n");
    EXPECT_EQ(result_.fileCount, 4);
    EXPECT_EQ(result_.totalBytes, 6 + 3 + 3);
    EXPECT_EQ(result_.totalLines, 3 + 2 + 2);
    EXPECT_EQ(Describe(result_.projects),
              Describe(std::vector<ProjectFigures>{
                  {"p1\\p1.vcxproj", ProjectStatus::kRead, 2, 9, 5},
                  {"gone\\gone.vcxproj", ProjectStatus::kMissing, 0, 0, 0},
                  {"cs\\cs.csproj", ProjectStatus::kRead, 0, 0, 0},
                  {"http://localhost/site", ProjectStatus::kNotCounted, 0, 0, 0},
                  {"p2\\p2.vcxproj", ProjectStatus::kRead, 2, 3, 2}}));
}

std::string ItemWith(const std::string& element, const std::string& include,
                     const std::string& metadata) {
    return "    <" + element + " Include=\"" + include + "\">\r\n      " + metadata + "\r\n    </" +
           element + ">\r\n";
}

// What makes a listed file a build output, and what does not: a file that
// exists is counted whatever declares it; a name in an output folder is
// never looked at, wildcards included; an item taken away by Remove
// declares nothing; shared items declare from their own directory; a
// directory property in the metadata is the project's. The same through a
// solution, where every name has the project's folder before it.
TEST_F(VsReadersTest, BuildOutputsByTheirItems) {
    Put("p/made.c", "x\r\n");
    Put("p/real.c", "x\r\n");
    Put("p/obj/Debug/a.c", "x\r\n");
    Put("s/s.vcxitems",
        Vcxproj(ItemGroup(ItemWith("CustomBuild", "$(MSBuildThisFileDirectory)t.l",
                                   "<Outputs>$(MSBuildThisFileDirectory)t.l.c</Outputs>") +
                          Item("ClCompile", "Include=\"$(MSBuildThisFileDirectory)t.l.c\""))));
    const struct {
        const char* what;
        std::string body;
        const char* statuses;
    } cases[] = {
        {"declared and on the disk",
         ItemGroup(ItemWith("CustomBuild", "g.y", "<Outputs>made.c;gone.c</Outputs>") +
                   Item("ClCompile", "Include=\"made.c;gone.c;real.c\"")),
         "g.y:other kind|made.c:counted|gone.c:build output|real.c:counted|"},
        {"an output folder's wildcard",
         ItemGroup(Item("ClCompile", "Include=\"$(IntDir)*.c;obj\\Debug\\*.c\"")),
         "$(IntDir)*.c:build output|obj\\Debug\\a.c:counted|"},
        {"outputs of an item that Remove takes away",
         ItemGroup(ItemWith("CustomBuild", "g.y", "<Outputs>gone.c</Outputs>") +
                   Item("CustomBuild", "Remove=\"g.y\"") + Item("ClCompile", "Include=\"gone.c\"")),
         "gone.c:missing|"},
        {"a Midl item of a wildcard",
         ItemGroup(Item("Midl", "Include=\"*.idl\"") +
                   Item("ClCompile", "Include=\"a_i.c;b_i.c;c_i.c\"")),
         "a.idl:other kind|b.idl:other kind|a_i.c:build output|b_i.c:build output|c_i.c:missing|"},
        {"shared items' outputs",
         "  <ImportGroup Label=\"Shared\">\r\n    <Import Project=\"..\\s\\s.vcxitems\" "
         "Label=\"Shared\" />\r\n  </ImportGroup>\r\n" +
             ItemGroup(Item("ClCompile", "Include=\"t.l.c\"")),
         "..\\s\\t.l:other kind|..\\s\\t.l.c:build output|t.l.c:missing|"},
        {"a folder of the project's own directory",
         ItemGroup(
             ItemWith("Midl", "w.idl", "<OutputDirectory>$(ProjectDir)gen\\</OutputDirectory>") +
             ItemWith("CustomBuild", "g.y", "<Outputs>$(ProjectDir)y.c</Outputs>") +
             Item("ClCompile", "Include=\"gen\\w_i.c;w_i.c;y.c\"")),
         "w.idl:other kind|g.y:other kind|gen\\w_i.c:build output|w_i.c:missing|y.c:build output|"},
    };
    Put("p/a.idl", "");
    Put("p/b.idl", "");
    Put("all.sln", Sln(SlnEntry(kCppType, "p", "p\\p.vcxproj")));
    for (const auto& c : cases) {
        Put("p/p.vcxproj", Vcxproj(c.body));
        ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk) << c.what;
        EXPECT_EQ(Statuses(result_), c.statuses) << c.what;
        std::string inSolution;
        for (std::size_t at = 0; c.statuses[at] != '\0';) {
            std::string entry = c.statuses + at;
            entry = entry.substr(0, entry.find('|') + 1);
            inSolution += "p\\" + entry;
            at += entry.size();
        }
        ASSERT_EQ(Count("all.sln"), CountOutcome::kOk) << c.what;
        EXPECT_EQ(Statuses(result_), inSolution) << c.what;
    }
}

// Each output folder's property makes a build output, in any case, in a
// C++ and in an SDK-style C# project, whether the project defines it or not;
// a folder of another name is a missing file.
TEST_F(VsReadersTest, EveryOutputFolderMakesABuildOutput) {
    const char* const folders[] = {"IntDir",
                                   "OutDir",
                                   "TargetDir",
                                   "GeneratedFilesDir",
                                   "IntermediateOutputPath",
                                   "OutputPath",
                                   "BaseIntermediateOutputPath",
                                   "intdir"};
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        std::string name = std::string("$(") + folder + ")g.c";
        Put("p/p.vcxproj",
            Vcxproj("  <PropertyGroup>\r\n    <OutDir>out\\</OutDir>\r\n  "
                    "</PropertyGroup>\r\n" +
                    ItemGroup(Item("ClCompile", "Include=\"" + name + ";$(ObjDir)h.c\""))));
        Put("p/out/g.c", "x\r\n");
        ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
        ASSERT_EQ(result_.files.size(), 2u);
        EXPECT_EQ(result_.files[0].status, FileStatus::kBuildOutput);
        EXPECT_EQ(result_.files[1].status, FileStatus::kMissing);
        EXPECT_EQ(result_.fileCount, 1);
        EXPECT_EQ(result_.buildOutputs.size(), 1u);
        Put("cs/cs.csproj",
            "<Project Sdk=\"Microsoft.NET.Sdk\">\r\n" +
                ItemGroup(Item("Compile", "Include=\"" + std::string("$(") + folder + ")G.cs\"")) +
                "</Project>\r\n");
        ASSERT_EQ(Count("cs/cs.csproj"), CountOutcome::kOk);
        ASSERT_EQ(result_.files.size(), 1u);
        EXPECT_EQ(result_.files[0].status, FileStatus::kBuildOutput);
        EXPECT_EQ(result_.fileCount, 0);
    }
}

// A project of thousands of generated sources, as code generators' projects
// are: every other declared file is on the disk (counted), the rest are
// build outputs; names that nothing declares are missing. The statuses are
// worked out here from how the project was made, item by item.
TEST_F(VsReadersTest, BuildOutputsOfALargeProject) {
    const int kSteps = 2000;  // custom build steps, two outputs each
    const int kIdl = 300;     // Midl items
    std::string steps, compiled, midl;
    std::string expected;
    for (int i = 0; i < kSteps; ++i) {
        std::string n = std::to_string(i);
        steps += ItemWith("CustomBuild", "src\\s" + n + ".y",
                          "<Outputs>gen\\s" + n + ".c;gen\\s" + n + ".h</Outputs>");
        compiled += Item("ClCompile", "Include=\"gen\\s" + n + ".c\"");
        bool built = i % 2 == 0;
        if (!built) Put("p/gen/s" + n + ".c", "x\r\n");
        expected += "gen\\s" + n + ".c:" + (built ? "build output" : "counted") + "|";
        if (i % 7 == 0) {
            compiled += Item("ClCompile", "Include=\"gen\\t" + n + ".c\"");
            expected += "gen\\t" + n + ".c:missing|";
        }
    }
    for (int i = 0; i < kIdl; ++i) {
        std::string n = std::to_string(i);
        midl += Item("Midl", "Include=\"idl\\m" + n + ".idl\"");
        compiled += Item("ClCompile", "Include=\"m" + n + "_i.c;m" + n + "_p.c\"");
        expected += "m" + n + "_i.c:build output|m" + n + "_p.c:build output|";
    }
    std::string others;
    for (int i = 0; i < kSteps; ++i) others += "src\\s" + std::to_string(i) + ".y:other kind|";
    for (int i = 0; i < kIdl; ++i) others += "idl\\m" + std::to_string(i) + ".idl:other kind|";
    Put("p/p.vcxproj", Vcxproj(ItemGroup(steps) + ItemGroup(compiled) + ItemGroup(midl)));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
        EXPECT_EQ(Statuses(result_), others.substr(0, others.find("idl\\")) + expected +
                                         others.substr(others.find("idl\\")));
        EXPECT_EQ(result_.fileCount, kSteps / 2 + (kSteps + 6) / 7);
        EXPECT_EQ(result_.buildOutputs.size(), static_cast<std::size_t>(kSteps / 2 + 2 * kIdl));
    }
}

// Projects of kinds that are not read (setup, database, script, packaging
// projects, web sites by URL or by folder) are named under their own
// heading, each once, in the solution's order, after the missing ones; the
// files in a web site's folder are not counted. One of each kind beside a
// C# project that is read.
TEST_F(VsReadersTest, ProjectsNotReadAreNamedInTheReport) {
    const struct {
        const char* type;
        const char* path;
    } passed[] = {
        {"{262852C6-CD72-467D-83FE-5EEB1973A190}", "js\\js.jsproj"},
        {"{930C7802-8A8C-48F9-8165-68863BCCD9DD}", "setup\\setup.wixproj"},
        {"{C7167F0D-BC9F-4E6E-AFE1-012C56B48DB5}", "pkg\\pkg.wapproj"},
        {"{00D1A9C2-B5F0-4AF3-8072-F6C62B433612}", "db\\db.sqlproj"},
        {"{888888A0-9F3D-457C-B088-3A5042F75D52}", "py\\py.pyproj"},
        {"{54435603-DBB4-11D2-8724-00A0C9A8B90C}", "msi\\msi.vdproj"},
        {"{E24C65DC-7377-472B-9ABA-BC803B73C61A}", "http://localhost/site"},
        {"{E24C65DC-7377-472B-9ABA-BC803B73C61A}", "WebSite1\\"},
    };
    Put("cs/cs.csproj", "\xEF\xBB\xBF<Project Sdk=\"Microsoft.NET.Sdk\">\r\n</Project>\r\n");
    Put("cs/Program.cs", "class P {}\r\n");
    Put("WebSite1/App_Code/Page.cs", "class Page {}\r\n");
    Put("setup/setup.wixproj", Vcxproj(ItemGroup(Item("Compile", "Include=\"Product.wxs\""))));
    std::string entries =
        SlnEntry("{9A19103F-16F7-4668-BE54-9A1E7A4F7556}", "cs", "cs\\cs.csproj") +
        SlnEntry(kCppType, "gone", "gone\\gone.vcxproj");
    std::string named;
    for (const auto& p : passed) {
        entries += SlnEntry(p.type, "x", p.path);
        named += std::string("\r\n") + p.path;
    }
    Put("all.sln", Sln(entries));
    ASSERT_EQ(Count("all.sln"), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "cs\\Program.cs|");
    EXPECT_EQ(result_.fileCount, 1);
    EXPECT_EQ(result_.totalLines, 2);
    EXPECT_EQ(FormatShownText(result_),
              FormatReport(result_) +
                  "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n"
                  "\r\ngone\\gone.vcxproj\r\n"
                  "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n" +
                  named + "\r\n");
}

// Shared items that import themselves or each other are read once; one
// that cannot be read is missing.
TEST_F(VsReadersTest, SharedItemsImportedInALoopAreReadOnce) {
    auto items = [](const std::string& import, const std::string& file) {
        return Vcxproj(
            "  <ImportGroup Label=\"Shared\">\r\n    <Import Project=\"" + import +
            "\" Label=\"Shared\" />\r\n  </ImportGroup>\r\n" +
            ItemGroup(Item("ClCompile", "Include=\"$(MSBuildThisFileDirectory)" + file + "\"")));
    };
    Put("a/a.vcxitems", items("..\\b\\b.vcxitems", "a.cpp"));
    Put("b/b.vcxitems", items("$(MSBuildThisFileDirectory)..\\a\\A.VCXITEMS", "b.cpp"));
    Put("p/p.vcxproj",
        Vcxproj("  <ImportGroup Label=\"Shared\">\r\n"
                "    <Import Project=\"..\\a\\a.vcxitems\" Label=\"Shared\" />\r\n"
                "    <Import Project=\"..\\gone\\gone.vcxitems\" Label=\"Shared\" />\r\n"
                "    <Import Project=\"$(VCTargetsPath)\\Microsoft.Cpp.props\" />\r\n"
                "  </ImportGroup>\r\n" +
                ItemGroup(Item("ClCompile", "Include=\"p.cpp\""))));
    Put("a/a.cpp", "a\r\n");
    Put("b/b.cpp", "b\r\n");
    Put("p/p.cpp", "p\r\n");
    ASSERT_EQ(Count("p/p.vcxproj"), CountOutcome::kOk);
    EXPECT_EQ(test::Listed(result_), "..\\a\\..\\b\\b.cpp|..\\a\\a.cpp|p.cpp|");
    EXPECT_EQ(Missing(), "\r\n..\\gone\\gone.vcxitems\r\n");
    EXPECT_EQ(result_.totalLines, 6);
}

// Names with second bytes 0x5C (表 95 5C, 能 94 5C, ソ 83 5C) from a UTF-16
// solution and a UTF-8 project, wildcards among them; é has no spelling in
// code page 932 and is listed missing as "?", never opened (a file of that
// name exists on Linux).
TEST_F(VsReadersTest, JapaneseNamesInCodePage932) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    const std::string kinou = "\x8B\x40\x94\x5C";           // 機能
    const std::string hyouji = "\x95\x5C\x8E\xA6.cpp";      // 表示.cpp
    const std::string sosu = "\x83\x5C\x81\x5B\x83\x58.h";  // ソース.h
    Put(kinou + "\\p.vcxproj", Vcxproj(ItemGroup(Item("ClCompile", u8"Include=\"表示.cpp\"") +
                                                 Item("ClCompile", "Include=\"*.cpp\"") +
                                                 Item("ClInclude", u8"Include=\"..\\ソース.h\"") +
                                                 Item("ClCompile", u8"Include=\"..\\é.cpp\""))));
    Put(kinou + "\\" + hyouji, "int a;\r\nint b;\r\n");  // 16 bytes, 3 lines
    Put(kinou + "\\z.cpp", "z\r\n");                     // 3, 2
    Put(sosu, "#pragma once\r\n");                       // 14, 2
    if (test::NativeSeparator() == '/') Put("?.cpp", "never opened\r\n");
    std::u16string sln =
        u"\uFEFF\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
        u"Project(\"{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}\") = \"p\", "
        u"\"\u6A5F\u80FD\\p.vcxproj\", \"{00000000-0000-0000-0000-000000000001}\""
        u"\r\nEndProject\r\n";
    Put("all.sln", test::Utf16Bytes(sln, false));
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Count("all.sln"), CountOutcome::kOk);
        EXPECT_EQ(test::Listed(result_), kinou + "\\" + hyouji + "|" + kinou + "\\z.cpp|" + kinou +
                                             "\\..\\" + sosu + "|" + kinou + "\\..\\?.cpp|");
        EXPECT_EQ(Missing(), "\r\n" + kinou + "\\..\\?.cpp\r\n");
        EXPECT_EQ(result_.fileCount, 4);
        EXPECT_EQ(result_.totalBytes, 16 + 3 + 14);
        EXPECT_EQ(result_.totalLines, 3 + 2 + 2);
        ASSERT_EQ(result_.projects.size(), 1u);
        EXPECT_EQ(result_.projects[0].path, kinou + "\\p.vcxproj");
    }
}

// The old projects read a byte order mark too: their names, then UTF-8,
// go to the system code page.
TEST_F(VsReadersTest, OldProjectsWithAByteOrderMark) {
    test::CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "code page 932 is not in force";
    const std::string hyou = "\x95\x5C";  // 表
    Put(hyou + ".c", "int x;\r\n");       // 2 lines
    Put(hyou + ".bas", "' c\r\nX\r\n");   // 3 lines
    const struct {
        const char* name;
        std::string text;
        const char* listed;
    } cases[] = {
        {"p.dsp", u8"\xEF\xBB\xBF# Begin Source File\r\nSOURCE=.\\表.c\r\n# End Source File\r\n",
         ".\\\x95\x5C.c|"},
        {"p.vbp", u8"\xEF\xBB\xBFType=Exe\r\nModule=M; 表.bas\r\n", "\x95\x5C.bas|"},
        {"p.vcproj",
         u8"\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<VisualStudioProject>"
         u8"<Files><File RelativePath=\"表.c\"></File></Files></VisualStudioProject>\r\n",
         "\x95\x5C.c|"},
        {"w.dsw", u8"\xEF\xBB\xBFProject: \"p\"=.\\p.dsp - Package Owner=<4>\r\n",
         ".\\\x95\x5C.c|"},
    };
    for (const auto& c : cases) {
        Put(c.name, c.text);
        ASSERT_EQ(Count(c.name), CountOutcome::kOk) << c.name;
        EXPECT_EQ(test::Listed(result_), c.listed) << c.name;
        EXPECT_EQ(Missing(), "") << c.name;
    }
}

// A name that code page 932 cannot spell (한, U+D55C) is listed missing as
// "?" and never opened, and JSON and CSV show it as the project wrote it,
// joined to its project's directory; TSV stays in the code page. In UTF-8
// the same name is a file like any other.
TEST_F(VsReadersTest, UnspellableNamesKeepTheirUtf8Spelling) {
    const std::string bom = "\xEF\xBB\xBF";
    const struct {
        const char* chosen;
        const char* listed;  // as JSON and CSV show it (UTF-8)
        const char* json;    // the same as a JSON string's body
    } cases[] = {
        {"p.vcxproj", u8"한.cpp", u8"한.cpp"},
        {"all.sln", u8"sub\\한.cpp", u8"sub\\\\한.cpp"},
        {"p.dsp", u8".\\한.c", u8".\\\\한.c"},
        {"w.dsw", u8"sub\\.\\한.c", u8"sub\\\\.\\\\한.c"},
    };
    Put("p.vcxproj", Vcxproj(ItemGroup(Item("ClCompile", u8"Include=\"한.cpp\"") +
                                       Item("ClCompile", "Include=\"a.cpp\""))));
    Put("sub/p.vcxproj", Vcxproj(ItemGroup(Item("ClCompile", u8"Include=\"한.cpp\"") +
                                           Item("ClCompile", "Include=\"a.cpp\""))));
    Put("all.sln", Sln(SlnEntry(kCppType, "p", "sub\\p.vcxproj")));
    const std::string dsp = bom +
                            "# Begin Source File\r\nSOURCE=.\\a.cpp\r\n# End Source File\r\n"
                            u8"# Begin Source File\r\nSOURCE=.\\한.c\r\n# End Source File\r\n";
    Put("p.dsp", dsp);
    Put("sub/p.dsp", dsp);
    Put("w.dsw", "Project: \"p\"=sub\\p.dsp - Package Owner=<4>\r\n");
    Put("a.cpp", "int a;\r\n");
    Put("sub/a.cpp", "int a;\r\n");
    int counted = 0;
    for (unsigned codePage : {kCodePageShiftJis, kCodePageUtf8}) {
        test::CodePageScope scope(codePage);
        if (!scope.Active()) continue;
        ++counted;
        bool spellable = codePage == kCodePageUtf8;
        if (spellable) {
            Put(u8"한.cpp", "x\r\n");
            Put(u8"sub/한.cpp", "x\r\n");
            Put(u8"한.c", "x\r\n");
            Put(u8"sub/한.c", "x\r\n");
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.chosen) + " in code page " + std::to_string(codePage));
            // Twice: the second count starts from what the first left.
            for (int round = 0; round < 2; ++round) {
                ASSERT_EQ(Count(c.chosen), CountOutcome::kOk);
                std::string shown = c.listed;
                if (!spellable) shown.replace(shown.find(u8"한"), 3, "?");
                EXPECT_NE(test::Listed(result_).find(shown + "|"), std::string::npos)
                    << test::Listed(result_);
                EXPECT_EQ(Missing(), spellable ? "" : "\r\n" + shown + "\r\n");
                EXPECT_EQ(result_.fileCount, 2);
                EXPECT_EQ(result_.totalLines, spellable ? 4 : 2);
                std::string json = FormatJson(result_, true);
                EXPECT_NE(json.find(std::string("{\"path\":\"") + c.json + "\""), std::string::npos)
                    << json;
                EXPECT_NE(json.find(std::string("\"missing\":[") +
                                    (spellable ? "]" : std::string("\"") + c.json + "\"]")),
                          std::string::npos)
                    << json;
                std::string csv = FormatCsv(result_);
                EXPECT_NE(csv.find(std::string("\r\n") + c.listed + ","), std::string::npos) << csv;
                EXPECT_EQ(csv.find("?"), std::string::npos) << csv;
                std::string tsv = FormatTsv(result_);
                EXPECT_NE(tsv.find("\r\n" + shown + "\t"), std::string::npos) << tsv;
            }
        }
    }
    // Code page 932 is the one in force on Windows, and emulated on POSIX.
    EXPECT_GE(counted, 1);
}

// Projects that a solution names and code page 932 cannot spell are listed
// missing as "?" in the code page, never opened, and in JSON as written.
TEST_F(VsReadersTest, UnspellableProjectsKeepTheirUtf8Spelling) {
    const std::string csType = "{FAE04EC0-301F-11D3-BF4B-00C04F79EFBC}";
    Put("all.sln",
        Sln(SlnEntry(kCppType, "p", u8"한.vcxproj") + SlnEntry(csType, "q", u8"sub\\한.csproj")));
    int counted = 0;
    for (unsigned codePage : {kCodePageShiftJis, kCodePageUtf8}) {
        test::CodePageScope scope(codePage);
        if (!scope.Active()) continue;
        ++counted;
        SCOPED_TRACE("code page " + std::to_string(codePage));
        bool spellable = codePage == kCodePageUtf8;
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(Count("all.sln"), CountOutcome::kOk);
            // (Each side its own string: the 32-bit compiler converts a UTF-8
            // literal of a conditional to the execution character set.)
            const std::string asWritten(u8"\r\n한.vcxproj\r\nsub\\한.csproj\r\n");
            EXPECT_EQ(Missing(),
                      spellable ? asWritten : std::string("\r\n?.vcxproj\r\nsub\\?.csproj\r\n"));
            ASSERT_EQ(result_.projects.size(), 2u);
            EXPECT_EQ(result_.projects[0].status, ProjectStatus::kMissing);
            EXPECT_EQ(result_.projects[1].status, ProjectStatus::kMissing);
            const std::string projectAsWritten(u8"sub\\한.csproj");
            EXPECT_EQ(result_.projects[1].path,
                      spellable ? projectAsWritten : std::string("sub\\?.csproj"));
            std::string json = FormatJson(result_, true);
            for (const char* shown :
                 {u8"\"missing\":[\"한.vcxproj\",\"sub\\\\한.csproj\"]",
                  u8"{\"path\":\"한.vcxproj\",", u8"{\"path\":\"sub\\\\한.csproj\","}) {
                EXPECT_NE(json.find(shown), std::string::npos) << shown << "\n" << json;
            }
            EXPECT_EQ(json.find('?'), std::string::npos) << json;
        }
    }
    EXPECT_GE(counted, 1);
}

}  // namespace
}  // namespace lm
