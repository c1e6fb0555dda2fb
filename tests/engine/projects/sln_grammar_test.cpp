/*
 * Checks which projects and solution items ScanSln reports for a solution text, how a sink stops
 * it, and what number SlnFormatVersion makes of the header. Scan hands ScanSln a sink whose two
 * callbacks append one string per report to the same Values, so a case compares the content and
 * the order of both kinds at once. The tables go through test::RunOnExactCopy, which gives the
 * lambda a pointer and a length; the stopping test calls ScanSln directly.
 */
#include "engine/projects/sln_grammar.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/engine/projects/grammar_run.h"

namespace lm {
namespace {

using test::Values;

// Each project as "type|name|path|guid|F" (F for a solution folder), each
// solution item as "item:path".
GrammarOutcome OnProject(void* context, const SlnProject& p) {
    // The bars stay even where a field is empty: an entry with type t, name a, path b and no GUID
    // gives "t|a|b|". The fields are copied, so the values don't depend on the scanned text once
    // the scan is over.
    static_cast<Values*>(context)->push_back(
        std::string(p.typeGuid) + "|" + std::string(p.name) + "|" + std::string(p.path) + "|" +
        std::string(p.projectGuid) + (p.solutionFolder ? "|F" : ""));
    return GrammarOutcome::kOk;
}

GrammarOutcome OnItem(void* context, std::string_view path) {
    // The prefix tells an item from a project in the list they share.
    static_cast<Values*>(context)->push_back("item:" + std::string(path));
    return GrammarOutcome::kOk;
}

Values Scan(const std::string& text) {
    Values values;
    // Project callback, item callback, context, in that order. Both callbacks cast the context
    // back to Values*, so it must point to a Values.
    SlnSink sink = {OnProject, OnItem, &values};
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // wrong outcome the values gathered so far are still returned and compared.
    EXPECT_EQ(test::RunOnExactCopy(
                  text, [&](const char* t, std::size_t n) { return ScanSln(t, n, sink); }),
              GrammarOutcome::kOk);
    return values;
}

const char kCpp[] = "{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}";
const char kFolder[] = "{2150E333-8FDC-42A3-9474-1A3956D46DE8}";

// Builds only the opening line, with CRLF and no EndProject; a caller that wants a section or a
// closed entry appends the rest. Entry("t", "a", "b", "c") gives Project("t") = "a", "b", "c".
std::string Entry(const std::string& type, const std::string& name, const std::string& path,
                  const std::string& guid) {
    return "Project(\"" + type + "\") = \"" + name + "\", \"" + path + "\", \"" + guid + "\"\r\n";
}

TEST(ScanSln, ReadsEveryProjectEntry) {
    // One GUID serves every entry, since the cases only compare it as text.
    const std::string guid = "{11111111-2222-3333-4444-555555555555}";
    // The dependency, configuration and nesting lines have the same "x = x" shape as solution
    // items but must yield nothing. Of the whole text only two projects and the two lines under
    // SolutionItems are expected, four values in file order.
    const std::string solution2019 =
        "\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n"
        "# Visual Studio Version 16\r\nVisualStudioVersion = 16.0.30114.105\r\n"
        "MinimumVisualStudioVersion = 10.0.40219.1\r\n" +
        Entry(kCpp, "app", "app\\app.vcxproj", guid) +
        "\tProjectSection(ProjectDependencies) = postProject\r\n\t\t" + guid + " = " + guid +
        "\r\n\tEndProjectSection\r\nEndProject\r\n" +
        Entry(kFolder, "Solution Items", "Solution Items", guid) +
        "\tProjectSection(SolutionItems) = preProject\r\n\t\tREADME.txt = README.txt\r\n"
        "\t\tdocs\\notes.md = docs\\notes.md\r\n\tEndProjectSection\r\nEndProject\r\n"
        "Global\r\n\tGlobalSection(SolutionConfigurationPlatforms) = preSolution\r\n"
        "\t\tDebug|x86 = Debug|x86\r\n\tEndGlobalSection\r\n"
        "\tGlobalSection(NestedProjects) = preSolution\r\n\t\t" +
        guid + " = " + guid + "\r\n\tEndGlobalSection\r\nEndGlobal\r\n";
    const std::string app = std::string(kCpp) + "|app|app\\app.vcxproj|" + guid;
    const std::string folder =
        std::string(kFolder) + "|Solution Items|Solution Items|" + guid + "|F";
    // Empty values mean that the scan reports nothing and still ends with kOk, as Scan checks the
    // outcome too. The path is required and the GUID is not: Project("x") = "a" gives nothing,
    // while an entry that stops after its path is reported with an empty last field. A quoted
    // value can't run on into the next line.
    struct Case {
        std::string text;
        Values values;
    } cases[] = {
        {solution2019, {app, folder, "item:README.txt", "item:docs\\notes.md"}},
        // Format 7.00 (Visual Studio .NET 2002), LF only, blanks around the marks.
        {"Microsoft Visual Studio Solution File, Format Version 7.00\n"
         "Project(\"" +
             std::string(kCpp) + "\")  =  \"a\" ,\t\"a.vcproj\" , \"" + guid + "\"\nEndProject\n",
         {std::string(kCpp) + "|a|a.vcproj|" + guid}},
        // The folder type in lower case is still a folder.
        {Entry("{2150e333-8fdc-42a3-9474-1a3956d46de8}", "f", "f", guid),
         {"{2150e333-8fdc-42a3-9474-1a3956d46de8}|f|f|" + guid + "|F"}},
        // Solution items only inside their own section of a project.
        {"\t\tREADME.txt = README.txt\r\n" + Entry(kFolder, "f", "f", guid) +
             "\tProjectSection(SolutionItems) = preProject\r\n\t\ta.txt = a.txt\r\n"
             "\tEndProjectSection\r\n\t\tb.txt = b.txt\r\nEndProject\r\n",
         {std::string(kFolder) + "|f|f|" + guid + "|F", "item:a.txt"}},
        // A section that the end of the project closes.
        {Entry(kFolder, "f", "f", guid) +
             "\tProjectSection(SolutionItems) = preProject\r\n\t\ta.txt = a.txt\r\nEndProject\r\n"
             "\t\tb.txt = b.txt\r\n",
         {std::string(kFolder) + "|f|f|" + guid + "|F", "item:a.txt"}},
        // Entries without a GUID, with Japanese names and web paths.
        {"Project(\"" + std::string(kCpp) + "\") = \"a\", \"a.vcxproj\"\r\n",
         {std::string(kCpp) + "|a|a.vcxproj|"}},
        {Entry(kCpp, "\xE8\xA1\xA8", "\xE8\xA1\xA8\\\xE8\xA1\xA8.vcxproj", guid),
         {std::string(kCpp) + "|\xE8\xA1\xA8|\xE8\xA1\xA8\\\xE8\xA1\xA8.vcxproj|" + guid}},
        {Entry("{E24C65DC-7377-472B-9ABA-BC803B73C61A}", "web", "http://localhost/web", guid),
         {"{E24C65DC-7377-472B-9ABA-BC803B73C61A}|web|http://localhost/web|" + guid}},
        // Lines that are no entry.
        {"project(\"" + std::string(kCpp) + "\") = \"a\", \"a.vcxproj\", \"g\"\r\n", {}},
        {"# Project(\"x\") = \"a\", \"b\", \"c\"\r\n", {}},
        {"Project(\"x\") = \"a\"\r\n", {}},
        {"Project(\"x\") = \"a\", \"b\r\n\", \"c\"\r\n", {}},
        {"Project(\"x\" = \"a\", \"b\", \"c\"\r\n", {}},
        {"Project(", {}},
        {"", {}},
        // The last line needs no line end.
        {"Project(\"t\") = \"a\", \"b\", \"c\"", {"t|a|b|c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.values) << c.text;
}

TEST(ScanSln, StopsWhenTheSinkSays) {
    // Two complete entries, so that a scan which went on after the first would be seen in the
    // count.
    std::string text = Entry(kCpp, "a", "a", "g") + Entry(kCpp, "b", "b", "g");
    int calls = 0;
    // The first call returns kNoMemory and any later one kOk, so a scanner that carried on would
    // show both a wrong outcome and a count of 2. The item callback is null because the text has
    // no SolutionItems section to report from.
    SlnSink sink = {[](void* c, const SlnProject&) {
                        return ++*static_cast<int*>(c) == 1 ? GrammarOutcome::kNoMemory
                                                            : GrammarOutcome::kOk;
                    },
                    nullptr, &calls};
    EXPECT_EQ(ScanSln(text.data(), text.size(), sink), GrammarOutcome::kNoMemory);
    EXPECT_EQ(calls, 1);
}

TEST(SlnFormatVersion, ReadsTheHeader) {
    // The number is the major version times 100 plus a minor version of exactly two digits: 12.00
    // gives 1200 and 7.00 gives 700. Anything else gives 0, as with 9.0, .00 or a bare 12. Blank
    // lines and leading blanks may come before the header, but not a line with other text.
    struct Case {
        std::string text;
        unsigned version;
    } cases[] = {
        {"\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n", 1200},
        {"Microsoft Visual Studio Solution File, Format Version 7.00\r\n", 700},
        {"Microsoft Visual Studio Solution File, Format Version 8.00", 800},
        {"  Microsoft Visual Studio Solution File, Format Version 11.00\n", 1100},
        {"Microsoft Visual Studio Solution File, Format Version 9.0\r\n", 0},
        {"Microsoft Visual Studio Solution File, Format Version .00\r\n", 0},
        {"Microsoft Visual Studio Solution File, Format Version 12", 0},
        {"x\r\nMicrosoft Visual Studio Solution File, Format Version 12.00\r\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::RunOnExactCopy(c.text,
                                       [](const char* t, std::size_t n) {
                                           // Both sides are cast to int so that the comparison is
                                           // between values of one signed type; the largest here
                                           // is 1200.
                                           return static_cast<int>(SlnFormatVersion(t, n));
                                       }),
                  static_cast<int>(c.version))
            << c.text;
    }
}

}  // namespace
}  // namespace lm
