// The building blocks on the Visual Studio fixtures (tests/fixtures/vs, see
// EXPECTED.md there): decoding, the grammars and the wildcards give what a
// reader built on them must list.
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/projects/grammars.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/projects/msbuild_grammar.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/sln_grammar.h"
#include "engine/projects/slnx_grammar.h"
#include "engine/projects/vbg_grammar.h"
#include "engine/projects/vcproj_grammar.h"
#include "support/codepage.h"
#include "support/dir_list.h"
#include "tests/common/code_page_scope.h"
#include "tests/engine/projects/grammar_run.h"
#include "tests/engine/projects/msbuild_events.h"

namespace lm {
namespace {

using test::Values;

// A native path below tests/fixtures/vs; relative uses "/".
std::string Fixture(const std::string& relative) {
    std::string path = std::string(LM_FIXTURES_DIR) + "/vs/" + relative;
    // Runs over the whole path, so a "/" that came with LM_FIXTURES_DIR is changed as well.
    for (char& c : path) {
        if (c == '/') c = NativeSeparator();
    }
    return path;
}

// A file that can't be opened and an empty file both give an empty string, so callers take an
// empty result as a failure.
std::string ReadBytes(const std::string& path) {
    std::string bytes;
    // Binary mode, since text mode on Windows would turn CRLF into LF and the decoder would not
    // see the bytes as stored.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char buffer[4096];
    // Each round appends just the n bytes that were read, so NULs are kept and a short last block
    // adds nothing stale; a count of 0 ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    std::fclose(f);
    return bytes;
}

// Reads and decodes one fixture. A missing file is recorded as a failure with its name, but
// decoding goes on with no bytes, so the caller's own checks will fail as well.
ProjectText Load(const std::string& relative, ProjectSyntax syntax) {
    std::string bytes = ReadBytes(Fixture(relative));
    EXPECT_FALSE(bytes.empty()) << relative;
    return DecodeProjectText(bytes.data(), bytes.size(), syntax);
}

TEST(VsFixtures, SolutionNamesSixProjectsAndAFolder) {
    ProjectText sln = Load("Solution.sln", ProjectSyntax::kPlain);
    EXPECT_EQ(sln.form, TextForm::kUtf8);
    EXPECT_EQ(sln.codePage, kCodePageUtf8);
    EXPECT_EQ(SlnFormatVersion(sln.text.data(), sln.text.size()), 1200u);
    // Projects and items go to separate lists here, so the order is checked within each kind but
    // not between them.
    struct Seen {
        Values projects;
        Values items;
    } seen;
    SlnSink sink = {[](void* c, const SlnProject& p) {
                        static_cast<Seen*>(c)->projects.push_back(
                            std::string(p.path) + (p.solutionFolder ? " (folder)" : ""));
                        return GrammarOutcome::kOk;
                    },
                    [](void* c, std::string_view path) {
                        static_cast<Seen*>(c)->items.emplace_back(path);
                        return GrammarOutcome::kOk;
                    },
                    &seen};
    EXPECT_EQ(ScanSln(sln.text.data(), sln.text.size(), sink), GrammarOutcome::kOk);
    EXPECT_EQ(seen.projects,
              (Values{"app\\app.vcxproj", "lib\\core\\core.vcxproj", "shared\\shared.vcxitems",
                      "vbclassic\\vbclassic.vbproj", "vbsdk\\vbsdk.vbproj", "csharp\\csharp.csproj",
                      "Solution Items (folder)"}));
    EXPECT_EQ(seen.items, (Values{"docs\\notes.txt", "README.txt"}));

    // The same six projects and two files as in the .sln, but in another order and with "/" in the
    // paths. The folder that ScanSln reports as a project has no counterpart in this list.
    ProjectText slnx = Load("Solution.slnx", ProjectSyntax::kXml);
    Values projects;
    Values files;
    SlnxSink xsink = {test::CollectInto(&projects), test::CollectInto(&files)};
    EXPECT_EQ(ScanSlnx(slnx.text.data(), slnx.text.size(), xsink), GrammarOutcome::kOk);
    EXPECT_EQ(projects, (Values{"app/app.vcxproj", "csharp/csharp.csproj", "lib/core/core.vcxproj",
                                "shared/shared.vcxitems", "vbclassic/vbclassic.vbproj",
                                "vbsdk/vbsdk.vbproj"}));
    EXPECT_EQ(files, (Values{"docs/notes.txt", "README.txt"}));
}

// The source items of each MSBuild project, and what names other files.
TEST(VsFixtures, MsbuildProjectsNameTheirItems) {
    // Cuts the event list down to sources, imports and SDKs, in document order. The bar at the end
    // of an item prefix makes the type match whole, and as no prefix begins with another, an event
    // is kept at most once.
    auto sources = [](const std::string& relative) {
        ProjectText t = Load(relative, ProjectSyntax::kXml);
        EXPECT_EQ(t.form, TextForm::kUtf8) << relative;
        Values kept;
        for (const std::string& e : test::MsbuildEvents(t.text)) {
            for (const char* kind : {"item:ClCompile|", "item:ClInclude|", "item:ResourceCompile|",
                                     "item:Compile|", "import:", "sdk:"}) {
                // An event shorter than the prefix compares as unequal, so no length check is
                // needed first.
                if (e.compare(0, std::string(kind).size(), kind) == 0) kept.push_back(e);
            }
        }
        return kept;
    };
    EXPECT_EQ(
        sources("app/app.vcxproj"),
        (Values{
            "import:$(VCTargetsPath)\\Microsoft.Cpp.Default.props|",
            "import:$(VCTargetsPath)\\Microsoft.Cpp.props|", "import:..\\shared\\shared.vcxitems|",
            "import:$(UserRootDir)\\Microsoft.Cpp.$(Platform).user.props|",
            "item:ClCompile|main.cpp|||", "item:ClInclude|app.h|||",
            "item:ResourceCompile|app.rc|||", "import:$(VCTargetsPath)\\Microsoft.Cpp.targets|"}));
    // Properties such as $(MSBuildThisFileDirectory) stay unexpanded at this level.
    EXPECT_EQ(sources("shared/shared.vcxitems"),
              (Values{"item:ClCompile|$(MSBuildThisFileDirectory)shared.cpp|||",
                      "item:ClInclude|$(MSBuildThisFileDirectory)shared.h|||"}));
    Values vbclassic = sources("vbclassic/vbclassic.vbproj");
    // Fatal, because the lines below index into the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(vbclassic.size(), 4u);
    EXPECT_EQ(vbclassic[1], "item:Compile|Module1.vb|||");
    EXPECT_EQ(vbclassic[2], "item:Compile|My Project\\AssemblyInfo.vb|||");
    // After the item type come the include, the exclude and the remove. This item has only a
    // remove, so two empty fields stand before Old\**.
    EXPECT_EQ(sources("vbsdk/vbsdk.vbproj"),
              (Values{"sdk:Microsoft.NET.Sdk", "item:Compile|||Old\\**|"}));
    Values csharp = sources("csharp/csharp.csproj");
    ASSERT_EQ(csharp.size(), 4u);
    // The wildcard is reported as written, with its exclude in the next field; the test below
    // expands this same pair.
    EXPECT_EQ(csharp[2], "item:Compile|Helpers\\*.cs|Helpers\\Scratch.cs||");
}

TEST(VsFixtures, WildcardsExpandAsMsbuildDoes) {
    // The SDK's default Compile items, its default excludes and the Remove.
    EXPECT_EQ(ExpandItemPath(Fixture("vbsdk"), "**\\*.vb", {"bin\\**", "obj\\**", "Old\\**"}).paths,
              (Values{"Program.vb", "Util\\Helper.vb"}));
    // Scratch.cs matches the wildcard and is taken out again by the exclude, which leaves A.cs and
    // B.cs.
    EXPECT_EQ(ExpandInclude(Fixture("csharp"), "Helpers\\*.cs", "Helpers\\Scratch.cs"),
              (Values{"Helpers\\A.cs", "Helpers\\B.cs"}));
}

// The Shift-JIS project's Japanese names, decoded, spelled in the system code
// page, and found on the disk, where they are named in UTF-8.
TEST(VsFixtures, ShiftJisProjectNamesFilesThatOpen) {
    ProjectText sln = Load("vs2008/app2008.sln", ProjectSyntax::kPlain);
    // Format Version 10.00, by the same rule of major times 100 plus minor.
    EXPECT_EQ(SlnFormatVersion(sln.text.data(), sln.text.size()), 1000u);
    ProjectText t = Load("vs2008/app2008.vcproj", ProjectSyntax::kXml);
    EXPECT_EQ(t.codePage, kCodePageShiftJis);
    EXPECT_TRUE(t.complete);
    Values paths;
    // Takes the decoded text, not the file's bytes: Load has already turned the Shift-JIS into
    // UTF-8.
    EXPECT_EQ(ScanVcprojUtf8(t.text.data(), t.text.size(), test::CollectInto(&paths)),
              GrammarOutcome::kOk);
    EXPECT_EQ(paths,
              (Values{u8".\\表示.cpp", u8".\\機能\\機能.cpp", ".\\Q&A.cpp", u8".\\ソース.h"}));
    for (unsigned codePage : {kCodePageShiftJis, kCodePageUtf8}) {
        test::CodePageScope scope(codePage);
        // A code page that can't be made active on this system is passed over, not failed.
        if (!scope.Active()) continue;
        for (const std::string& path : paths) {
            // Converts to the code page that the scope has set, so it has to run while the scope
            // is alive.
            ConvertedText system = Utf8ToSystem(path);
            ASSERT_TRUE(system.complete) << path;
            // In the POSIX build under 932 the bytes are Shift-JIS and the
            // names on the disk UTF-8: nothing to open there.
            if (codePage == kCodePageShiftJis && NativeSeparator() == '/') continue;
            // Drops the leading ".\" that every expected path has, as the rest is appended to the
            // fixture directory: ".\Q&A.cpp" becomes "Q&A.cpp".
            std::string native = system.out.substr(2);
            // Steps by whole characters, because in Shift-JIS the second byte of a character can
            // be 5C, the code of a backslash: 表 is 95 5C and 能 is 94 5C. A bytewise loop could
            // take that byte for a separator and break the name. The replacement is one byte for
            // one byte, so the index stays right.
            for (std::size_t i = 0; i < native.size();
                 i = NextChar(native.c_str() + i) - native.c_str()) {
                if (native[i] == '\\') native[i] = NativeSeparator();
            }
            // Opening the file is the real check: the result is empty if the converted name
            // doesn't lead to a file with content.
            EXPECT_FALSE(ReadBytes(Fixture("vs2008/" + native)).empty()) << path;
        }
    }
}

TEST(VsFixtures, Vb6GroupNamesTwoProjects) {
    ProjectText group = Load("vb6/group.vbg", ProjectSyntax::kPlain);
    // The group file is expected to be taken as text in the system code page, unlike the solutions
    // above, which decode as UTF-8 or Shift-JIS.
    EXPECT_EQ(group.form, TextForm::kSystemCodePage);
    Values projects;
    EXPECT_EQ(ScanVbg(group.text.data(), group.text.size(), test::CollectInto(&projects)),
              GrammarOutcome::kOk);
    EXPECT_EQ(projects, (Values{"app\\app.vbp", "lib\\lib.vbp"}));
    Values files;
    // ScanVbp's sink receives a zero-terminated string and not a string_view, so
    // test::CollectInto's TextSink doesn't fit and the callback is written out.
    ValueSink sink = {[](void* c, const char* v) {
                          static_cast<Values*>(c)->emplace_back(v);
                          return GrammarOutcome::kOk;
                      },
                      &files};
    // Both projects add to the same list, so the expected files are those of app.vbp followed by
    // those of lib.vbp.
    for (const char* vbp : {"vb6/app/app.vbp", "vb6/lib/lib.vbp"}) {
        ProjectText p = Load(vbp, ProjectSyntax::kPlain);
        EXPECT_EQ(ScanVbp(p.text.c_str(), p.text.size(), sink), GrammarOutcome::kOk);
    }
    EXPECT_EQ(files, (Values{"Form1.frm", "Module1.bas", "Class1.cls"}));
}

}  // namespace
}  // namespace lm
