// Every fixture of tests/fixtures/vs counted as the totals table of its
// EXPECTED.md says, the figures read from that file; and the table reader
// itself, which must refuse a table it cannot read rather than yield no row.
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/count.h"
#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/markdown_table.h"
#include "tests/common/temp_dir.h"

namespace lm {
namespace {

const std::vector<std::string> kTotalsHeader = {"chosen",  "options", "files",
                                                "missing", "bytes",   "lines"};

// A native path below tests/fixtures/vs; relative uses "/".
std::string Fixture(const std::string& relative) {
    std::string path = std::string(LM_FIXTURES_DIR) + "/vs/" + relative;
    for (char& c : path) {
        if (c == '/') c = test::NativeSeparator();
    }
    return path;
}

// A cell holding a whole decimal number; false for anything else.
bool ParseFigure(const std::string& cell, std::uint64_t& figure) {
    if (cell.empty() || cell.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    figure = std::strtoull(cell.c_str(), nullptr, 10);
    return errno == 0;
}

// The options cell ("-c -H --config Release|x86") into request; false for
// an option this test does not know.
bool ParseOptions(const std::string& cell, CountRequest& request, std::string& configuration) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < cell.size();) {
        std::size_t space = cell.find(' ', at);
        if (space == std::string::npos) space = cell.size();
        if (space > at) words.push_back(cell.substr(at, space - at));
        at = space + 1;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "-c") {
            request.flags |= kExcludeComments;
        } else if (words[i] == "-H") {
            request.flags |= kExcludeHeader;
        } else if (words[i] == "--config" && i + 1 < words.size()) {
            configuration = words[++i];
        } else {
            return false;
        }
    }
    return true;
}

struct Figures {
    std::uint64_t files = 0, missing = 0, bytes = 0, lines = 0;
};

std::string Describe(const Figures& f) {
    return std::to_string(f.files) + " files (" + std::to_string(f.missing) + " missing), " +
           std::to_string(f.bytes) + " bytes, " + std::to_string(f.lines) + " lines";
}

Figures Counted(const CountResult& result) {
    Figures f;
    f.files = static_cast<std::uint64_t>(result.fileCount);
    for (const FileEntry& e : result.files) f.missing += e.status == FileStatus::kMissing;
    f.bytes = static_cast<std::uint64_t>(result.totalBytes);
    f.lines = static_cast<std::uint64_t>(result.totalLines);
    return f;
}

// Linux names the Japanese files in UTF-8; Windows (Wine) under code page
// 932 spells them in Shift-JIS. Each row is counted on one thread and on
// several.
TEST(ExpectedFigures, EveryFixtureCountsAsItsTableSays) {
    std::vector<test::TableRow> rows;
    const std::string expected = Fixture("EXPECTED.md");
    ASSERT_EQ(test::TableOutcomeName(test::ReadMarkdownTable(expected, kTotalsHeader, rows)),
              std::string("ok"))
        << expected;
    for (unsigned codePage : {kCodePageUtf8, kCodePageShiftJis}) {
        test::CodePageScope scope(codePage);
        if (!scope.Active()) continue;
        // The POSIX build under 932 spells names in Shift-JIS, which the
        // UTF-8 names on this disk are not.
        if (codePage == kCodePageShiftJis && test::NativeSeparator() == '/') continue;
        for (const test::TableRow& row : rows) {
            SCOPED_TRACE(row[0] + " " + row[1] + " in code page " + std::to_string(codePage));
            CountRequest request;
            std::string configuration;
            ASSERT_TRUE(ParseOptions(row[1], request, configuration));
            Figures want;
            ASSERT_TRUE(ParseFigure(row[2], want.files) && ParseFigure(row[3], want.missing) &&
                        ParseFigure(row[4], want.bytes) && ParseFigure(row[5], want.lines));
            const std::string chosen = Fixture(row[0]);
            request.path = chosen.c_str();
            request.configuration = configuration.c_str();
            for (unsigned threads : {1u, 4u}) {
                request.threads = threads;
                CountResult result;
                ASSERT_EQ(RunCount(request, result), CountOutcome::kOk);
                EXPECT_EQ(Describe(Counted(result)), Describe(want));
            }
        }
    }
}

TEST(ExpectedFigures, TheTableReaderRefusesWhatItCannotUse) {
    const std::vector<std::string> header = {"name", "size"};
    const struct {
        const char* text;
        test::TableOutcome outcome;
        std::vector<test::TableRow> rows;
    } cases[] = {
        {"# Sizes\r\n\r\n| name | size |\r\n| --- | ---: |\r\n| `a.cpp` | **12** |\r\n"
         "| `b\\|c.h` | 3 |\r\n\r\n| name | size |\r\n| --- | --- |\r\n| later | 1 |\r\n",
         test::TableOutcome::kOk,
         {{"a.cpp", "12"}, {"b|c.h", "3"}}},
        {"| name | size |\n|---|---|\n| | |\n", test::TableOutcome::kOk, {{"", ""}}},
        {"| name | size |\n| --- | --- |\n\ntext\n", test::TableOutcome::kNoRows, {}},
        {"| name | size |\n| --- | --- |", test::TableOutcome::kNoRows, {}},
        {"| name | size |\n| --- | --- |\n| a | 1 | 2 |\n", test::TableOutcome::kRaggedRow, {}},
        {"| name | size | kind |\n| --- | --- | --- |\n| a | 1 | c |\n",
         test::TableOutcome::kNoSuchTable,
         {}},
        // A header without its separator line is text, not a table.
        {"| name | size |\n| a | 1 |\n", test::TableOutcome::kNoSuchTable, {}},
        {"", test::TableOutcome::kNoSuchTable, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<test::TableRow> rows;
        EXPECT_EQ(test::TableOutcomeName(test::ParseMarkdownTable(c.text, header, rows)),
                  std::string(test::TableOutcomeName(c.outcome)));
        if (c.outcome == test::TableOutcome::kOk) {
            EXPECT_EQ(rows, c.rows);
        }
    }

    test::TempDir dir;
    ASSERT_TRUE(dir.Write("sizes.md", "| name | size |\n| --- | --- |\n| a | 1 |\n"));
    std::vector<test::TableRow> rows;
    EXPECT_EQ(test::ReadMarkdownTable(dir.Join("sizes.md"), header, rows), test::TableOutcome::kOk);
    EXPECT_EQ(rows, (std::vector<test::TableRow>{{"a", "1"}}));
    EXPECT_EQ(test::ReadMarkdownTable(dir.Join("absent.md"), header, rows),
              test::TableOutcome::kUnreadable);
    EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace lm
