/*
 * Checks that ScanSlnx reports the Path of Project and File elements at any depth of a solution in
 * XML, and passes over look-alikes. Scan gives it one sink for projects and one for files, both
 * filling the same Values, so a case also fixes the order of the two kinds relative to each other.
 */
#include "engine/projects/slnx_grammar.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/engine/projects/grammar_run.h"

namespace lm {
namespace {

using test::Values;

// Projects as they are, files as "file:path".
GrammarOutcome OnFile(void* context, std::string_view path) {
    static_cast<Values*>(context)->push_back("file:" + std::string(path));
    return GrammarOutcome::kOk;
}

Values Scan(const std::string& text) {
    Values values;
    // Two sinks with one target: OnFile's prefix is what keeps a file apart from a project in the
    // result.
    SlnxSink sink = {test::CollectInto(&values), TextSink{OnFile, &values}};
    EXPECT_EQ(test::RunOnExactCopy(
                  text, [&](const char* t, std::size_t n) { return ScanSlnx(t, n, sink); }),
              GrammarOutcome::kOk);
    return values;
}

TEST(ScanSlnx, ReadsProjectsAtAnyDepth) {
    // The Project attribute of BuildType must not be taken for a Project element, and folder names
    // add nothing to the paths below them. Separators come back as written, so the result mixes
    // "\" and "/".
    const std::string solution =
        "<Solution>\r\n  <Configurations>\r\n    <Platform Name=\"x64\" />\r\n"
        "  </Configurations>\r\n  <Folder Name=\"/Solution Items/\">\r\n"
        "    <File Path=\"README.md\" />\r\n  </Folder>\r\n  <Folder Name=\"/libs/\">\r\n"
        "    <Folder Name=\"/libs/core/\">\r\n"
        "      <Project Path=\"libs\\core\\core.vcxproj\" Id=\"1\" />\r\n    </Folder>\r\n"
        "    <Project Path=\"libs/util/util.vbproj\" Type=\"Classic Visual Basic\">\r\n"
        "      <BuildType Project=\"Release\" />\r\n    </Project>\r\n  </Folder>\r\n"
        "  <Project Path=\"app\\app.vcxproj\" />\r\n</Solution>\r\n";
    // Character references are decoded to UTF-8, leading zeros or not: &#x8868; and
    // &#x000000008868; both become the bytes E8 A1 A8. Element and attribute names must match in
    // case. A value cut off by the end of the text is not reported, yet the outcome is still kOk.
    struct Case {
        std::string text;
        Values values;
    } cases[] = {
        {solution,
         {"file:README.md", "libs\\core\\core.vcxproj", "libs/util/util.vbproj",
          "app\\app.vcxproj"}},
        {"<Solution><Project Type='x' Path='a&amp;b.csproj'/></Solution>", {"a&b.csproj"}},
        {"<Project Path=\"&#x8868;\\&#x000000008868;.vcxproj\"/>",
         {"\xE8\xA1\xA8\\\xE8\xA1\xA8.vcxproj"}},
        // Commented out, in CDATA, other names, an empty or missing Path.
        {"<!-- <Project Path=\"a\"/> --><![CDATA[<Project Path=\"b\"/>]]>", {}},
        {"<Projects Path=\"a\"/><project Path=\"b\"/><Project path=\"c\"/>", {}},
        {"<Project Path=\"\"/><Project/>", {}},
        {"<Project Path=\"a", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.values) << c.text;
}

}  // namespace
}  // namespace lm
