// A diff count's pairs as a table for the results window's list: one row a
// pair of files (the new side's name, the old side's, the status, the lines
// added, changed, deleted and unchanged) and the total row, the columns of
// the diff's CSV and TSV.
#pragma once

#include "engine/diff/diff_result.h"
#include "engine/report/result_table.h"

namespace lm {

class DiffTable final : public ResultTable {
  public:
    explicit DiffTable(const DiffResult& result) : r_(result) {}
    std::size_t ColumnCount() const override;
    const TableColumn& Column(std::size_t column) const override;
    std::uint32_t RowCount() const override;
    bool HasTotal() const override { return true; }
    void Text(std::uint32_t row, std::size_t column, Wording wording,
              std::string* out) const override;
    std::uint64_t Number(std::uint32_t row, std::size_t column) const override;

  private:
    const DiffResult& r_;
};

}  // namespace lm
