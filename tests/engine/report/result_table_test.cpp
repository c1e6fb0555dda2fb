/*
 * Checks the tables that show a CountResult by file and by project. FileTable and ProjectTable are
 * read through ResultTable, where a cell is picked by row and column and kTotalRow picks the
 * total. An order is a separate list of row numbers: ReadingOrder makes it, SortRows rearranges it
 * and TableTsv writes the rows as it says, so the table itself stays as it was. Hand-built results
 * pin down exact cells, a counted solution ties the totals to the report, and random rows test the
 * sorting.
 */
#include "engine/report/result_table.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "tests/common/count_fixture.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

// Text writes through a pointer; a new string for each call keeps one cell from showing up in the
// next.
std::string Cell(const ResultTable& t, std::uint32_t row, std::size_t column,
                 Wording wording = Wording::kJapanese) {
    std::string text;
    t.Text(row, column, wording, &text);
    return text;
}

std::vector<std::string> Row(const ResultTable& t, std::uint32_t row) {
    std::vector<std::string> cells;
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) cells.push_back(Cell(t, row, c));
    return cells;
}

TEST(ResultTable, StatusWordsInBothWordings) {
    const struct {
        FileStatus status;
        const char* english;
        const char* japanese;
    } files[] = {
        {FileStatus::kCounted, "counted", "計測"},
        {FileStatus::kMissing, "missing", "存在しない"},
        {FileStatus::kExcludedResource, "excluded resource", "除外 (リソース)"},
        {FileStatus::kExcludedHeader, "excluded header", "除外 (ヘッダ)"},
        {FileStatus::kExcludedDef, "excluded def", "除外 (定義)"},
        {FileStatus::kOtherKind, "other kind", "対象外"},
        {FileStatus::kBuildOutput, "build output", "ビルド生成物"},
    };
    for (const auto& c : files) {
        // The words are C strings, so they are compared by their characters; comparing with
        // EXPECT_EQ would compare addresses.
        EXPECT_STREQ(FileStatusWord(c.status, Wording::kEnglish), c.english);
        EXPECT_STREQ(FileStatusWord(c.status, Wording::kJapanese), c.japanese);
    }
    const struct {
        ProjectStatus status;
        const char* english;
        const char* japanese;
    } projects[] = {
        {ProjectStatus::kRead, "read", "計測"},
        {ProjectStatus::kMissing, "missing", "存在しない"},
        {ProjectStatus::kNotCounted, "not counted", "対象外"},
    };
    // A project that was read has the same Japanese word as a counted file, but its own English
    // one.
    for (const auto& c : projects) {
        EXPECT_STREQ(ProjectStatusWord(c.status, Wording::kEnglish), c.english);
        EXPECT_STREQ(ProjectStatusWord(c.status, Wording::kJapanese), c.japanese);
    }
}

TEST(ResultTable, GroupsDigitsByThree) {
    const struct {
        std::uint64_t value;
        const char* shown;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {65536, "65,536"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {18446744073709551615u, "18,446,744,073,709,551,615"},
    };
    // Groups are counted from the right, so 100000 gives 100,000 with no comma in front, and the
    // largest 64-bit value must still come out whole.
    for (const auto& c : cases) EXPECT_EQ(GroupDigits(c.value), c.shown) << c.value;
}

TEST(ResultTable, FileRowsAndTheirTotal) {
    CountResult r = test::SampleWorkspace();
    FileTable t(r);
    ASSERT_EQ(t.RowCount(), 7u);
    using Cells = std::vector<std::string>;
    // Code is what remains of the lines: 5 lines less 1 comment, 1 blank and 0 generated leave 3.
    EXPECT_EQ(Row(t, 0), (Cells{"a\\表.c", "a\\a.dsp", "計測", "3", "1", "1", "0", "5", "20"}));
    // Generated whole: its comment and blank lines are generated ones.
    EXPECT_EQ(Row(t, 2), (Cells{"a\\x_i.c", "a\\a.dsp", "計測", "0", "0", "0", "3", "3", "12"}));
    EXPECT_EQ(Row(t, 3), (Cells{"a\\f.frm", "a\\a.dsp", "計測", "1", "1", "1", "3", "6", "40"}));
    EXPECT_EQ(Row(t, 5),
              (Cells{"a\\r.rc", "a\\a.dsp", "除外 (リソース)", "0", "0", "0", "0", "0", "0"}));
    // An entry with kNoProject has an empty project cell.
    EXPECT_EQ(Row(t, 6), (Cells{"solo.txt", "", "対象外", "0", "0", "0", "0", "0", "0"}));
    // The total obeys the same split as a row: 5 + 2 + 3 + 6 = 16 lines.
    EXPECT_EQ(Row(t, kTotalRow), (Cells{"合計", "", "", "5", "2", "3", "6", "16", "82"}));
    EXPECT_EQ(Cell(t, kTotalRow, 0, Wording::kEnglish), "total");
    EXPECT_EQ(Cell(t, 4, 2, Wording::kEnglish), "missing");
}

TEST(ResultTable, ProjectRowsSumTheirFiles) {
    CountResult r = test::SampleWorkspace();
    ProjectTable t(r);
    // solo.txt is of no kind, so no file lacks a project: no row of the
    // chosen file.
    ASSERT_EQ(t.RowCount(), 3u);
    // The sample gives each project only a kind code, so the name in the second column has to come
    // from that code. The first project shows 13 lines, the figure set for the project, although
    // its split columns add up to the 16 lines of its files.
    const std::vector<std::vector<std::string>> expected = {
        {"a\\a.dsp", "Visual C++プロジェクト", "計測", "5", "5", "2", "3", "6", "13", "82"},
        {"b\\b.dsp", "Visual C++プロジェクト", "存在しない", "0", "0", "0", "0", "0", "0", "0"},
        {"c\\c.csproj", KindNameOf(0xFF05FF), "対象外", "0", "0", "0", "0", "0", "0", "0"},
    };
    for (std::uint32_t row = 0; row < 3; ++row) EXPECT_EQ(Row(t, row), expected[row]) << row;
    EXPECT_EQ(Row(t, kTotalRow),
              (std::vector<std::string>{"合計", "", "", "5", "5", "2", "3", "6", "13", "82"}));
}

TEST(ResultTable, ASingleProjectIsOneRowOfTheChosenFile) {
    // With no projects in the result, the counted file without a project calls for a row of the
    // chosen file, which takes its name and kind from chosenName and kindName. The files column
    // shows 2, the counted and the missing one; c.txt is of another kind and adds nothing.
    CountResult r;
    r.chosenName = "p.dsp";
    r.kindName = "Visual C++プロジェクト";
    r.flags = 0x1;
    test::AddEntry(r, "a.c", kNoProject, FileStatus::kCounted, 10, 4, 1, 1);
    test::AddEntry(r, "b.c", kNoProject, FileStatus::kMissing);
    test::AddEntry(r, "c.txt", kNoProject, FileStatus::kOtherKind);
    r.fileCount = 2;
    r.totalBytes = 10;
    r.totalLines = 4;
    r.lines = 4;
    r.comment = 1;
    r.blank = 1;
    ProjectTable t(r);
    ASSERT_EQ(t.RowCount(), 1u);
    EXPECT_EQ(Row(t, 0), (std::vector<std::string>{"p.dsp", "Visual C++プロジェクト", "計測", "2",
                                                   "2", "1", "1", "0", "4", "10"}));
    EXPECT_EQ(Row(t, kTotalRow),
              (std::vector<std::string>{"合計", "", "", "2", "2", "1", "1", "0", "4", "10"}));
}

// Real counts of a solution of every kind of project, under every flag
// that changes the figures: the project rows sum to the total, which is the
// report's, and the file rows sum to theirs.
TEST(ResultTable, TotalsAreTheReportsOnRealCounts) {
    const std::string solution = std::string(LM_FIXTURES_DIR) + "/vs/Solution.sln";
    for (ScanFlags flags : {0x0u, 0x2u, 0x4u, 0x6u, 0x8u, 0xEu, 0xE6u, 0xEEu}) {
        SCOPED_TRACE(flags);
        CountResult r;
        ASSERT_EQ(test::CountAs(r, solution, static_cast<ScanFlags>(flags), 0, true),
                  CountOutcome::kOk);
        // With several projects, the sums below really add up rows instead of comparing one row
        // with itself.
        ASSERT_GT(r.projects.size(), 2u);
        ProjectTable projects(r);
        // Column positions in ProjectTable, which has a files column at 3. FileTable has none, so
        // there lines are column 7 and bytes column 8; a column put in or moved shifts these
        // numbers.
        constexpr std::size_t kFiles = 3, kLines = 8, kBytes = 9;
        EXPECT_EQ(projects.Number(kTotalRow, kFiles), static_cast<std::uint64_t>(r.fileCount));
        EXPECT_EQ(projects.Number(kTotalRow, kLines), static_cast<std::uint64_t>(r.totalLines));
        EXPECT_EQ(projects.Number(kTotalRow, kBytes), static_cast<std::uint64_t>(r.totalBytes));
        for (std::size_t c = 3; c < projects.ColumnCount(); ++c) {
            std::uint64_t sum = 0;
            // Runs over every row of the table, not just r.projects, so that a row of the chosen
            // file would be part of the sum.
            for (std::uint32_t row = 0; row < projects.RowCount(); ++row)
                sum += projects.Number(row, c);
            EXPECT_EQ(sum, projects.Number(kTotalRow, c)) << projects.Column(c).english;
        }
        // Each read project's figures are the count's own.
        for (std::uint32_t row = 0; row < r.projects.size(); ++row) {
            // The first rows must follow r.projects index for index.
            EXPECT_EQ(projects.Number(row, kFiles), r.projects[row].files);
            EXPECT_EQ(projects.Number(row, kLines), r.projects[row].lines);
            EXPECT_EQ(projects.Number(row, kBytes), r.projects[row].bytes);
        }
        FileTable files(r);
        // bytes: excluded and uncounted files weigh nothing in the total.
        for (std::size_t c = 3; c < 8; ++c) {
            std::uint64_t sum = 0;
            for (std::uint32_t row = 0; row < files.RowCount(); ++row) sum += files.Number(row, c);
            EXPECT_EQ(sum, files.Number(kTotalRow, c)) << files.Column(c).english;
        }
    }
}

// A large result of random figures: every column sorted both ways is
// ordered by its key, is a permutation of the rows, and rows that tie stay
// in reading order; sorting twice gives the same order (a sequence).
TEST(ResultTable, SortsEveryColumnBothWaysStably) {
    CountResult r;
    r.chosenName = "w.dsw";
    // A fixed seed gives the same random sequence on each run, so a failure can be repeated.
    std::mt19937 random(22);
    for (int p = 0; p < 7; ++p) {
        // The letters come out as A, D, G, C, F, B, E: all different but not in order, so sorting
        // by name has to move rows. Kind and status are the same for all seven, so those columns
        // consist of ties.
        r.projects.push_back(
            test::Project(std::string(1, static_cast<char>('A' + (p * 3) % 7)) + "\\p.dsp", 0x100,
                          ProjectStatus::kRead, 0, 0, 0));
    }
    const FileStatus statuses[] = {FileStatus::kCounted, FileStatus::kMissing,
                                   FileStatus::kExcludedHeader, FileStatus::kOtherKind};
    for (int i = 0; i < 30000; ++i) {
        // Comment stays below lines and blank below what is left, so the unsigned code figure
        // cannot wrap. With 10 lines and 9 of comment, one line is left, blank is 0 and code is 1.
        // The zero checks avoid a remainder by zero.
        std::uint64_t lines = random() % 50;
        std::uint64_t comment = lines == 0 ? 0 : random() % lines;
        std::uint64_t blank = lines - comment == 0 ? 0 : random() % (lines - comment);
        // Names that differ only in case sort together; 表 has 0x5C second.
        std::string name = (random() % 2 ? "Src\\" : "src\\") + std::string(random() % 3, 'x') +
                           (random() % 2 ? "表" : "b") + std::to_string(random() % 100) + ".c";
        test::AddEntry(r, name, static_cast<std::uint32_t>(random() % 7), statuses[random() % 4],
                       static_cast<std::uint32_t>(random() % 100000), lines, comment, blank);
    }
    FileTable files(r);
    ProjectTable projects(r);
    // Folds ASCII capitals only, byte by byte. The second byte of 表 in code page 932, 0x5C, lies
    // outside A to Z and is left alone.
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    for (const ResultTable* t :
         {static_cast<const ResultTable*>(&files), static_cast<const ResultTable*>(&projects)}) {
        for (std::size_t c = 0; c < t->ColumnCount(); ++c) {
            for (bool descending : {false, true}) {
                SCOPED_TRACE(std::string(t->Column(c).english) + (descending ? " down" : " up"));
                std::vector<std::uint32_t> rows = ReadingOrder(*t);
                SortRows(*t, c, descending, &rows);
                std::vector<std::uint32_t> again = ReadingOrder(*t);
                // Starting from the reversed order shows that ties are settled by row number and
                // not by the order passed in. If rows 4 and 9 have equal keys, 9 comes first here,
                // yet 4 must lead after sorting; a sort that was merely stable would fail.
                std::reverse(again.begin(), again.end());
                SortRows(*t, c, descending, &again);
                EXPECT_EQ(rows, again);
                std::vector<bool> seen(t->RowCount());
                for (std::uint32_t row : rows) seen[row] = true;
                // This proves that no row is lost. That none comes twice follows from the loop
                // below, where a repeated row would be a tie without a smaller row number before
                // it.
                EXPECT_EQ(std::count(seen.begin(), seen.end(), true),
                          static_cast<long>(t->RowCount()));
                for (std::size_t i = 1; i < rows.size(); ++i) {
                    std::uint32_t a = rows[i - 1], b = rows[i];
                    int order;
                    // Numbers are compared by value, since as text 10 would come before 9.
                    if (t->Column(c).kind == CellKind::kNumber) {
                        std::uint64_t x = t->Number(a, c), y = t->Number(b, c);
                        order = x < y ? -1 : x > y ? 1 : 0;
                    } else {
                        // SortRows is given no wording, and the order expected for text is that of
                        // the Japanese cells, which Cell returns by default.
                        std::string x = lower(Cell(*t, a, c)), y = lower(Cell(*t, b, c));
                        order = x < y ? -1 : x > y ? 1 : 0;
                    }
                    // Turning the sign leaves a tie at 0, so tied rows must keep rising row
                    // numbers in both directions; descending is not simply ascending read
                    // backwards.
                    if (descending) order = -order;
                    ASSERT_LE(order, 0) << i;
                    if (order == 0) {
                        ASSERT_LT(a, b) << i;
                    }
                }
            }
        }
    }
}

// The copy follows the given order: the header, the rows so, then the total.
TEST(ResultTable, TsvFollowsTheViewsOrderInEitherWording) {
    CountResult r = test::SampleWorkspace();
    FileTable t(r);
    std::vector<std::uint32_t> rows = ReadingOrder(t);
    SortRows(t, 7, true, &rows);  // by lines, most first
    // The lines are 6, 5, 3 and 2, then three rows with 0, which stay in reading order as 4, 5, 6.
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{3, 0, 2, 1, 4, 5, 6}));
    SortRows(t, 0, true, &rows);  // by name, descending: 表 after every ASCII name
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{6, 0, 2, 1, 5, 4, 3}));
    // The line end inside a name turns into two blanks, one for each character, so that a row
    // stays on one line. Commas and quotes are written without quoting.
    EXPECT_EQ(TableTsv(t, rows, Wording::kJapanese),
              "ファイル\tプロジェクト\t状態\tコード\tコメント\t空行\t自動生成\t行数\tバイト\r\n"
              "solo.txt\t\t対象外\t0\t0\t0\t0\t0\t0\r\n"
              "a\\表.c\ta\\a.dsp\t計測\t3\t1\t1\t0\t5\t20\r\n"
              "a\\x_i.c\ta\\a.dsp\t計測\t0\t0\t0\t3\t3\t12\r\n"
              "a\\x,\"y\".h\ta\\a.dsp\t計測\t1\t0\t1\t0\t2\t10\r\n"
              "a\\r.rc\ta\\a.dsp\t除外 (リソース)\t0\t0\t0\t0\t0\t0\r\n"
              "a\\h  i.c\ta\\a.dsp\t存在しない\t0\t0\t0\t0\t0\t0\r\n"
              "a\\f.frm\ta\\a.dsp\t計測\t1\t1\t1\t3\t6\t40\r\n"
              "合計\t\t\t5\t2\t3\t6\t16\t82\r\n");
    // The reading order in English is FormatTsv, as before.
    EXPECT_EQ(TableTsv(t, ReadingOrder(t), Wording::kEnglish), FormatTsv(r));
    EXPECT_EQ(FormatTsv(r, Wording::kJapanese).find("ファイル\tプロジェクト\t"), 0u);
}

}  // namespace
}  // namespace lm
