/*
 * Presents a diff result as table cells, read from the result on demand and not stored. A row
 * number picks a pair, except kTotalRow, which picks the totals; a column number picks the field.
 * Text hands the number columns to Number, so both give the same figures.
 */
#include "engine/report/diff_table.h"

#include "engine/report/formatters_diff.h"

namespace lm {
namespace {

// These values index kColumnRows, so the two must keep the same order. The assertion below checks
// only the number of rows, not their order.
enum DiffColumn : std::size_t {
    kPath,
    kOldPath,
    kStatus,
    kAdded,
    kChanged,
    kDeleted,
    kUnchanged,
    kColumns,
};

constexpr TableColumn kColumnRows[] = {
    {"path", "ファイル", CellKind::kText},    {"old_path", "比較元ファイル", CellKind::kText},
    {"status", "状態", CellKind::kText},      {"added", "追加", CellKind::kNumber},
    {"changed", "変更", CellKind::kNumber},   {"deleted", "削除", CellKind::kNumber},
    {"unchanged", "同一", CellKind::kNumber},
};
static_assert(sizeof kColumnRows / sizeof kColumnRows[0] == kColumns, "one row a column");

}  // namespace

std::size_t DiffTable::ColumnCount() const {
    return kColumns;
}

const TableColumn& DiffTable::Column(std::size_t column) const {
    return kColumnRows[column];
}

// The total row is not counted here; it is reached through kTotalRow.
std::uint32_t DiffTable::RowCount() const {
    return static_cast<std::uint32_t>(r_.pairs.size());
}

void DiffTable::Text(std::uint32_t row, std::size_t column, Wording wording,
                     std::string* out) const {
    if (kColumnRows[column].kind == CellKind::kNumber) {
        *out = std::to_string(Number(row, column));
        return;
    }
    // This test must come before the pairs are indexed, because kTotalRow stands for no pair. Only
    // the path column carries a word in the total row.
    if (row == kTotalRow) {
        *out = column == kPath ? (wording == Wording::kJapanese ? "合計" : "total") : "";
        return;
    }
    const DiffPair& p = r_.pairs[row];
    switch (column) {
        case kPath:
            *out = DiffPairPath(r_, p);
            return;
        case kOldPath:
            *out = DiffPairOldPath(r_, p);
            return;
        default:
            *out = wording == Wording::kJapanese ? DiffStatusLabel(p.status)
                                                 : DiffStatusName(p.status);
            return;
    }
}

std::uint64_t DiffTable::Number(std::uint32_t row, std::size_t column) const {
    const bool total = row == kTotalRow;
    // p is null for the total row, so each figure below tests total before it reads through p.
    const DiffPair* p = total ? nullptr : &r_.pairs[row];
    switch (column) {
        case kAdded:
            return total ? r_.totals.added : p->added;
        case kChanged:
            return total ? r_.totals.changed : p->changed;
        case kDeleted:
            return total ? r_.totals.deleted : p->deleted;
        case kUnchanged:
            return total ? r_.totals.unchanged : p->unchanged;
        default:
            return 0;
    }
}

}  // namespace lm
