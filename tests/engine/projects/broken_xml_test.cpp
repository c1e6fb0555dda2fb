// XML projects that are no XML documents (no root element, or a root that
// the text ends inside: empty, random or cut files) are refused, as Visual
// Studio refuses to load them: chosen, the count fails and says where the
// text ends; named by a solution, the project is listed missing with that
// reason. The old text formats stay lenient.
#include <gtest/gtest.h>
#include <string>

#include "engine/count.h"
#include "engine/report/failure_reason.h"
#include "engine/report/formatters.h"
#include "tests/common/count_fixture.h"

namespace lm {
namespace {

const char kProject[] =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
    "  <ItemGroup>\r\n"
    "    <ClCompile Include=\"a.cpp\" />\r\n"
    "  </ItemGroup>\r\n"
    "</Project>\r\n";

const char kSlnx[] =
    "<Solution>\r\n"
    "  <Project Path=\"p\\p.vcxproj\" />\r\n"
    "</Solution>\r\n";

// The text cut after `lines` line ends.
std::string CutAfterLines(const std::string& text, int lines) {
    std::size_t at = 0;
    for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
    return text.substr(0, at);
}

struct BrokenCase {
    const char* name;
    std::string text;
    std::uint32_t line;  // where the text ends
};

// Broken copies of a whole text of three or more lines, with the line each
// ends on.
std::vector<BrokenCase> BrokenTexts(const std::string& whole, const char* name) {
    std::size_t lastLine = 1;
    for (char c : whole) lastLine += c == '\n' ? 1 : 0;
    return {
        {name, "", 1},
        {name, "\xEF\xBB\xBF", 1},
        {name, "\x9A\x01\xFFrandom\r\nbytes\r\n\x7F", 3},
        {name, "<?xml version=\"1.0\"?>\r\n<!-- nothing -->\r\n", 3},
        {name, CutAfterLines(whole, 1), 2},
        {name, CutAfterLines(whole, 2), 3},
        // The root's end tag cut short.
        {name, whole.substr(0, whole.size() - 4), static_cast<std::uint32_t>(lastLine - 1)},
        // UTF-16: the lines of its text.
        {name, std::string("\xFF\xFE<\0P\0>\0\r\0\n\0<\0a\0>\0", 18), 2},
    };
}

class BrokenXml : public test::CountFixture {
  protected:
    void Put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(dir_.Write(name, bytes)) << name;
    }
};

TEST_F(BrokenXml, AChosenXmlProjectThatIsNoDocumentFailsTheCount) {
    Put("a.cpp", "a\r\n");
    std::vector<BrokenCase> cases;
    for (const char* name : {"p.vcxproj", "p.vcxitems", "p.vbproj", "p.csproj", "p.projitems"}) {
        for (BrokenCase& c : BrokenTexts(kProject, name)) cases.push_back(c);
    }
    for (BrokenCase& c : BrokenTexts(kSlnx, "s.slnx")) cases.push_back(c);
    for (const BrokenCase& c : cases) {
        Put(c.name, c.text);
        ASSERT_EQ(CountChosen(dir_.Join(c.name)), CountOutcome::kCannotOpen) << c.name << c.text;
        EXPECT_EQ(result_.notXmlLine, c.line) << c.name << c.text;
        EXPECT_EQ(FailureReason(CountOutcome::kCannotOpen, c.name, result_),
                  std::string("プロジェクトまたはワークスペース「") + c.name +
                      "」を開けません。XML として読めません (" + std::to_string(c.line) + " 行目)")
            << c.name;
    }
    // Whole, each counts.
    Put("p.vcxproj", kProject);
    ASSERT_EQ(CountChosen(dir_.Join("p.vcxproj")), CountOutcome::kOk);
    EXPECT_EQ(result_.totalBytes, 3);
    EXPECT_EQ(result_.notXmlLine, 0u);
}

// In a solution the broken project is missing, with its reason in the
// report and in JSON; the solution's other projects count.
TEST_F(BrokenXml, ASolutionListsABrokenProjectMissingWithItsReason) {
    Put("p/p.vcxproj", CutAfterLines(kProject, 4));  // cut inside its ItemGroup
    Put("q/q.vcxproj", kProject);
    Put("q/a.cpp", "a\r\nb\r\n");
    Put("all.slnx",
        "<Solution>\r\n  <Project Path=\"p\\p.vcxproj\" />\r\n  <Project Path=\"q\\q.vcxproj\" "
        "/>\r\n</Solution>\r\n");
    ASSERT_EQ(CountChosen(dir_.Join("all.slnx")), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\np\\p.vcxproj: XML として読めません (5 行目)\r\n");
    EXPECT_EQ(result_.fileCount, 1);
    EXPECT_EQ(result_.totalBytes, 6);
    ASSERT_EQ(result_.projects.size(), 2u);
    EXPECT_EQ(result_.projects[0].status, ProjectStatus::kMissing);
    EXPECT_EQ(result_.projects[0].notXmlLine, 5u);
    std::string json = FormatJson(result_, false);
    EXPECT_NE(json.find("\"missing\":[\"p\\\\p.vcxproj\"]"), std::string::npos) << json;
    EXPECT_NE(json.find(u8"\"reason\":\"XML として読めません (5 行目)\""), std::string::npos)
        << json;
}

// A shared-items file imported by a project is refused as a broken project
// named by a solution is: missing with its reason, none of its items
// taken, while the importing project counts the rest.
TEST_F(BrokenXml, AnImportedSharedItemsFileThatIsNoDocumentIsListedMissing) {
    const std::string shared =
        "<Project>\r\n"
        "  <ItemGroup>\r\n"
        "    <ClCompile Include=\"$(MSBuildThisFileDirectory)%.cpp\" />\r\n"
        "  </ItemGroup>\r\n"
        "</Project>\r\n";
    auto sharedFor = [&](const char* stem) {
        std::string text = shared;
        text.replace(text.find('%'), 1, stem);
        return text;
    };
    auto unclosed = [](std::string text) { return text.substr(0, text.size() - 4); };
    const struct {
        const char* name;
        const char* stem;  // the source it would name
        std::string text;
        std::uint32_t line;  // 0: whole, its item counts
    } cases[] = {
        {"empty.vcxitems", "empty", "", 1},
        {"cut.vcxitems", "cut", CutAfterLines(sharedFor("cut"), 3), 4},
        {"open.vcxitems", "open", unclosed(sharedFor("open")), 5},
        {"cut.projitems", "cutp", CutAfterLines(sharedFor("cutp"), 3), 4},
        {"good.vcxitems", "good", sharedFor("good"), 0},
    };
    std::string project =
        "<Project>\r\n"
        "  <ItemGroup>\r\n"
        "    <ClCompile Include=\"own.cpp\" />\r\n"
        "  </ItemGroup>\r\n";
    std::string expected = "\r\n";
    for (const auto& c : cases) {
        Put(std::string("p/") + c.name, c.text);
        Put(std::string("p/") + c.stem + ".cpp", "x\r\n");
        project += std::string("  <Import Project=\"") + c.name + "\" />\r\n";
        if (c.line != 0) {
            expected += std::string("p\\") + c.name + ": XML として読めません (" +
                        std::to_string(c.line) + " 行目)\r\n";
        }
    }
    project += "</Project>\r\n";
    Put("p/p.vcxproj", project);
    Put("p/own.cpp", "own\r\nown\r\n");
    Put("all.slnx", "<Solution>\r\n  <Project Path=\"p\\p.vcxproj\" />\r\n</Solution>\r\n");
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(CountChosen(dir_.Join("all.slnx")), CountOutcome::kOk) << run;
        EXPECT_EQ(Missing(), expected) << run;
        EXPECT_EQ(result_.fileCount, 2) << run;  // own.cpp and good.cpp
        EXPECT_EQ(result_.totalBytes, 10 + 3) << run;
        ASSERT_EQ(result_.projects.size(), 1u);
        EXPECT_EQ(result_.projects[0].status, ProjectStatus::kRead);
    }
    // Chosen itself, the project counts the same and lists the same.
    ASSERT_EQ(CountChosen(dir_.Join("p/p.vcxproj")), CountOutcome::kOk);
    std::string own = expected;
    for (std::size_t at; (at = own.find("p\\")) != std::string::npos;) own.erase(at, 2);
    EXPECT_EQ(Missing(), own);
    EXPECT_EQ(result_.totalBytes, 10 + 3);
    std::string json = FormatJson(result_, false);
    EXPECT_NE(json.find("\"missing\":[\"empty.vcxitems\",\"cut.vcxitems\",\"open.vcxitems\","
                        "\"cut.projitems\"]"),
              std::string::npos)
        << json;
}

// The old formats read what they can, as they always have.
TEST_F(BrokenXml, OldProjectsStayLenient) {
    Put("a.c", "a\r\n");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"p.vcproj", "<VisualStudioProject><Files><File RelativePath=\"a.c\"/><Fi"},
        {"p.dsp", "SOURCE=a.c\r\n# Begin"},
        {"p.vbp", "Module=M; a.c\r\nForm"},
    };
    for (const auto& c : cases) {
        Put(c.name, c.text);
        ASSERT_EQ(CountChosen(dir_.Join(c.name)), CountOutcome::kOk) << c.name;
        EXPECT_EQ(result_.totalBytes, 3) << c.name;
    }
}

}  // namespace
}  // namespace lm
