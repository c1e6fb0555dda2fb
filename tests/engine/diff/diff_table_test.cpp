#include "engine/report/diff_table.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/diff/diff_count.h"
#include "engine/report/formatters_diff.h"
#include "tests/common/temp_dir.h"

namespace lm {
namespace {

// Two versions of a project: a file changed, one the same, one added, one
// deleted and one listed but not there; names with 表 (0x95 0x5C).
DiffResult DiffOfTwoVersions(const test::TempDir& dir) {
    EXPECT_TRUE(dir.Write("v1\\p.dsp",
                          "SOURCE=.\\表.c\r\nSOURCE=.\\same.c\r\nSOURCE=.\\old.c\r\n"
                          "SOURCE=.\\gone.c\r\n"));
    EXPECT_TRUE(dir.Write("v1\\表.c", "int a;\r\nint b;\r\n"));
    EXPECT_TRUE(dir.Write("v1\\same.c", "int s;\r\n"));
    EXPECT_TRUE(dir.Write("v1\\old.c", "int o;\r\nint p;\r\n"));
    EXPECT_TRUE(dir.Write("v2\\p.dsp",
                          "SOURCE=.\\表.c\r\nSOURCE=.\\same.c\r\nSOURCE=.\\new.c\r\n"
                          "SOURCE=.\\gone.c\r\n"));
    EXPECT_TRUE(dir.Write("v2\\表.c", "int a;\r\nint c;\r\nint d;\r\n"));
    EXPECT_TRUE(dir.Write("v2\\same.c", "int s;\r\n"));
    EXPECT_TRUE(dir.Write("v2\\new.c", "int n;\r\n"));
    DiffResult r;
    std::string oldPath = dir.Join("v1\\p.dsp");
    std::string newPath = dir.Join("v2\\p.dsp");
    DiffRequest request;
    request.oldPath = oldPath.c_str();
    request.newPath = newPath.c_str();
    EXPECT_EQ(RunDiff(request, r), CountOutcome::kOk);
    return r;
}

// The list's table of pairs is the diff's own TSV, row for row, in both
// wordings; sorted, its rows follow the column and the total stays last.
TEST(DiffTable, IsTheDiffsTableAndSortsByAnyColumn) {
    test::TempDir dir;
    DiffResult r = DiffOfTwoVersions(dir);
    DiffTable t(r);
    ASSERT_EQ(t.RowCount(), r.pairs.size());
    ASSERT_GE(t.RowCount(), 5u);
    for (Wording w : {Wording::kEnglish, Wording::kJapanese}) {
        EXPECT_EQ(TableTsv(t, ReadingOrder(t), w), FormatDiffTsv(r, w));
    }
    for (std::size_t c = 0; c < t.ColumnCount(); ++c) {
        std::vector<std::uint32_t> rows = ReadingOrder(t);
        SortRows(t, c, true, &rows);
        std::string text = TableTsv(t, rows, Wording::kJapanese);
        EXPECT_EQ(text.substr(text.rfind("合計")),
                  "合計\t\t\t" + std::to_string(r.totals.added) + "\t" +
                      std::to_string(r.totals.changed) + "\t" + std::to_string(r.totals.deleted) +
                      "\t" + std::to_string(r.totals.unchanged) + "\r\n");
        for (std::size_t i = 1; i < rows.size() && t.Column(c).kind == CellKind::kNumber; ++i)
            EXPECT_GE(t.Number(rows[i - 1], c), t.Number(rows[i], c)) << c;
    }
}

}  // namespace
}  // namespace lm
