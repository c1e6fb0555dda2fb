/*
 * Checks the text made from a finished count, byte for byte. FormatReport turns the figures into
 * the fixed report, and FormatShownText puts up to three sections behind it, each a heading
 * followed by the same list that FormatMissing, FormatBuildOutputs or FormatNotCounted gives
 * alone. The expected strings are joined from the same pieces, so a changed heading or line end
 * has to be changed here too. Names keep their bytes unless NameForm::kTerminal is asked for.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/report/formatters.h"

namespace lm {
namespace {

TEST(FormatReport, PrintsEveryFigureInItsPlace) {
    // Figures are listed as name, kind, flags, files, bytes and lines, the order in which they
    // print. Flags print as upper-case hexadecimal without padding, so 1 gives 0x1.
    const struct {
        ReportFigures figures;
        const char* expected;
    } cases[] = {
        {{"p.dsw", "Visual C++ワークスペース", 0xE3, 12, 3456, 789},
         "プロジェクトファイル 「p.dsw」 結果\r\n\r\nファイルタイプ\t\t: Visual "
         "C++ワークスペース\r\n"
         "スキャンフラグ\t\t: 0xE3\r\n\r\nファイル数\t\t: 12\r\n総ファイルサイズ\t: 3456 バイト\r\n"
         "総行数\t\t\t: 789 行\r\n"},
        // Totals past 2^31 print whole, never wrapped.
        {{"", "<未定義>", 0x1, 0, 5000000000LL, 2147483648LL},
         "プロジェクトファイル 「」 結果\r\n\r\nファイルタイプ\t\t: <未定義>\r\n"
         "スキャンフラグ\t\t: 0x1\r\n\r\nファイル数\t\t: 0\r\n総ファイルサイズ\t: 5000000000 "
         "バイト\r\n"
         "総行数\t\t\t: 2147483648 行\r\n"},
        {{"a.c", "Cソースファイル", 0xABCDEF01u, -1, -2147483648LL, INT64_MIN},
         "プロジェクトファイル 「a.c」 結果\r\n\r\nファイルタイプ\t\t: Cソースファイル\r\n"
         "スキャンフラグ\t\t: 0xABCDEF01\r\n\r\nファイル数\t\t: -1\r\n"
         "総ファイルサイズ\t: -2147483648 バイト\r\n総行数\t\t\t: -9223372036854775808 行\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatReport(c.figures), c.expected);
    }
}

TEST(FormatReport, TheLongestReportIsWhole) {
    std::string name(259, 'n');
    // The lowest values print longest: INT64_MIN takes 20 characters with its sign and INT32_MIN
    // takes 11.
    ReportFigures f = {name.c_str(), "Visual C++.NET プロジェクト", 0xE3, INT32_MIN, INT64_MIN,
                       INT64_MIN};
    std::string report = FormatReport(f);
    EXPECT_NE(report.find("「" + name + "」"), std::string::npos);
    const std::string last = ": -9223372036854775808 行\r\n";
    // Without this guard a shorter report would wrap the unsigned subtraction below, and substr
    // would throw instead of the test failing plainly.
    ASSERT_GT(report.size(), last.size());
    EXPECT_EQ(report.substr(report.size() - last.size()), last);
}

// Each missing entry is one element of the list, whatever bytes it holds:
// a quoted name with a line end inside stays one entry.
TEST(FormatShownText, AddsTheHeadingOnlyForMissingFiles) {
    CountResult result;
    result.chosenName = "p.dsp";
    result.kindName = "Visual C++プロジェクト";
    result.flags = 1;
    // Taken while nothing is missing and compared again after the list is filled: missing files
    // add text behind the report but change nothing in it.
    std::string report = FormatReport(result);
    EXPECT_EQ(FormatShownText(result), report);
    EXPECT_EQ(FormatMissing(result), "");
    result.missing = {"a.c", "h\r\ni.c"};
    // One line end opens the list and one closes each entry. The second entry therefore covers two
    // lines of text, and only the size of the vector still tells that there are two entries.
    EXPECT_EQ(FormatMissing(result), "\r\na.c\r\nh\r\ni.c\r\n");
    EXPECT_EQ(FormatShownText(result),
              report +
                  "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n"
                  "\r\na.c\r\nh\r\ni.c\r\n");
    EXPECT_EQ(result.missing.size(), 2u);
}

// Each section of the shown text comes only when it has entries, in the
// order missing files, build outputs, projects that were not read;
// projects read or missing are never named as not read.
TEST(FormatShownText, NamesTheProjectsNotReadUnderTheirOwnHeading) {
    // Each heading ends its own line and each list opens with a line end, so a blank line stands
    // between them.
    const std::string missingHeading =
        "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n";
    const std::string notReadHeading = "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n";
    const std::string builtHeading =
        "\r\n\r\n以下のファイルはビルドで生成されるため計測していません。\r\n";
    const struct {
        std::vector<std::string> missing;
        std::vector<std::string> built;
        // The status alone decides whether a project is listed as not read. A kMissing project is
        // shown only if its path is also in the missing list, which is why gone.vcxproj appears
        // nowhere below.
        std::vector<std::pair<std::string, ProjectStatus>> projects;
        std::string sections;  // what follows the report
    } cases[] = {
        {{}, {}, {}, ""},
        {{},
         {},
         {{"a\\a.vcxproj", ProjectStatus::kRead}, {"b.vcxproj", ProjectStatus::kMissing}},
         ""},
        {{},
         {"$(IntDir)dlldata.c", "a_i.c"},
         {},
         builtHeading + "\r\n$(IntDir)dlldata.c\r\na_i.c\r\n"},
        {{"gone.c"},
         {"a_i.c"},
         {{"w.wixproj", ProjectStatus::kNotCounted}},
         missingHeading + "\r\ngone.c\r\n" + builtHeading + "\r\na_i.c\r\n" + notReadHeading +
             "\r\nw.wixproj\r\n"},
        {{},
         {},
         {{"a\\a.vcxproj", ProjectStatus::kRead},
          {"setup\\setup.wixproj", ProjectStatus::kNotCounted}},
         notReadHeading + "\r\nsetup\\setup.wixproj\r\n"},
        {{"gone.c"},
         {},
         {{"db\\db.sqlproj", ProjectStatus::kNotCounted},
          {"gone.vcxproj", ProjectStatus::kMissing},
          {"http://localhost/site", ProjectStatus::kNotCounted},
          {"\x95\x5C\\web\\", ProjectStatus::kNotCounted}},
         missingHeading + "\r\ngone.c\r\n" + notReadHeading +
             "\r\ndb\\db.sqlproj\r\nhttp://localhost/site\r\n\x95\x5C\\web\\\r\n"},
    };
    for (const auto& c : cases) {
        CountResult result;
        result.chosenName = "s.sln";
        result.kindName = "Visual Studio ソリューション";
        result.flags = 1;
        result.missing = c.missing;
        result.buildOutputs = c.built;
        for (const auto& [path, status] : c.projects) {
            ProjectEntry project;
            project.path = path;
            project.status = status;
            result.projects.push_back(project);
        }
        EXPECT_EQ(FormatShownText(result), FormatReport(result) + c.sections) << c.sections;
        // The section of projects not read comes last, so all that follows its heading is the list
        // FormatNotCounted must return; with no heading the list must be empty.
        std::size_t heading = c.sections.find(notReadHeading);
        std::string notRead = heading == std::string::npos
                                  ? std::string()
                                  : c.sections.substr(heading + notReadHeading.size());
        EXPECT_EQ(FormatNotCounted(result), notRead);
        // Rebuilds the list from the paths: a.c and b.c would give a line end before each name and
        // one more at the end, while no paths give an empty string, not a lone line end.
        std::string built;
        for (const std::string& path : c.built) built += "\r\n" + path;
        EXPECT_EQ(FormatBuildOutputs(result), built.empty() ? built : built + "\r\n");
    }
}

// For a terminal, a name's control characters (below 0x20 and 0x7F, the tab
// aside) show as \xNN, so that a project cannot clear the screen or move the
// cursor of whoever counts it; the report's own line ends and tabs stay.
// Stored as they are, the bytes stay.
TEST(FormatShownText, ShowsControlCharactersOfNamesOnATerminal) {
    CountResult result;
    result.chosenName = "p\x1B.dsp";
    result.kindName = "Visual C++プロジェクト";
    result.flags = 1;
    // Covers an escape sequence, a line end, a tab that stays, both ends of the control range, and
    // two-byte characters whose bytes must pass untouched. A hex escape takes in every hex digit
    // after it, so the character behind each one here must not be such a digit.
    result.missing = {"\x1B[2J.c", "h\r\ni.c", "t\tab\x7F\x01\x1F .c", "\x95\x5C\x83\x41.c"};
    ProjectEntry project;
    project.path = "c\x07.csproj";
    project.status = ProjectStatus::kNotCounted;
    result.projects.push_back(project);
    result.buildOutputs = {"$(IntDir)\x1B.c"};
    const std::string built =
        "\r\n\r\n以下のファイルはビルドで生成されるため計測していません。\r\n";
    const std::string heading =
        "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n";
    const std::string notCounted = "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n";
    std::string shown = FormatShownText(result, NameForm::kTerminal);
    // The name is escaped by hand and the counts are zero, as in the untouched result, so the
    // expected report does not rely on the terminal form being tested.
    ReportFigures figures = {"p\\x1B.dsp", "Visual C++プロジェクト", 1, 0, 0, 0};
    EXPECT_EQ(shown, FormatReport(figures) + heading +
                         "\r\n\\x1B[2J.c\r\nh\\x0D\\x0Ai.c\r\nt\tab\\x7F\\x01\\x1F .c\r\n"
                         "\x95\x5C\x83\x41.c\r\n" +
                         built + "\r\n$(IntDir)\\x1B.c\r\n" + notCounted + "\r\nc\\x07.csproj\r\n");
    std::string stored = FormatShownText(result);
    // With no form given the names are stored as they are, line ends included.
    EXPECT_EQ(stored, FormatReport(result) + heading + FormatMissing(result) + built +
                          "\r\n$(IntDir)\x1B.c\r\n" + notCounted + "\r\nc\x07.csproj\r\n");
    // FormatMissing supplies part of the expected text above, so a change made to names on both
    // sides would go unnoticed there; this looks for the raw bytes themselves.
    EXPECT_NE(stored.find("\x1B[2J.c"), std::string::npos);
}

}  // namespace
}  // namespace lm
