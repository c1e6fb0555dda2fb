// A count's figures as tables of rows and columns: one row a file, or one
// row a project. The results window's list shows them (and copies what it
// shows), and CSV and TSV are written from the file table. A table reads
// its cells from the result when asked, so a list of 300 000 files holds no
// second copy of its texts; a view's order is a list of row numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/count_result.h"
#include "engine/report/text_out.h"

namespace lm {

// The words of headers and statuses: English for scripts (CSV, TSV), or
// Japanese, as the window shows them.
enum class Wording : std::uint8_t { kEnglish, kJapanese };

enum class CellKind : std::uint8_t {
    kText,    // left-aligned, sorted by its text
    kNumber,  // right-aligned, sorted by its value
};

struct TableColumn {
    const char* english;   // CSV and TSV headers
    const char* japanese;  // the list's headers and the window's copy
    CellKind kind;
};

// The row number of the total row, which stays last in every order.
constexpr std::uint32_t kTotalRow = 0xFFFFFFFFu;

class ResultTable {
  public:
    virtual ~ResultTable() = default;
    virtual std::size_t ColumnCount() const = 0;
    virtual const TableColumn& Column(std::size_t column) const = 0;
    // The rows, without the total row.
    virtual std::uint32_t RowCount() const = 0;
    virtual bool HasTotal() const = 0;
    // A cell of row (< RowCount(), or kTotalRow): its text in the system's
    // code page, a number as plain digits. Throws std::bad_alloc.
    virtual void Text(std::uint32_t row, std::size_t column, Wording wording,
                      std::string* out) const = 0;
    // A number column's value (0 for text columns).
    virtual std::uint64_t Number(std::uint32_t row, std::size_t column) const = 0;
    // A cell's text in UTF-8, for CSV: Text() converted, unless the table
    // keeps a name that the code page cannot spell as it was written.
    // Throws std::bad_alloc.
    virtual void Utf8Text(std::uint32_t row, std::size_t column, Wording wording,
                          std::string* out) const;
};

// One row a listed file, in reading order: path, project, status, code,
// comment, blank, generated, lines, bytes; the total row sums the figures.
class FileTable final : public ResultTable {
  public:
    explicit FileTable(const CountResult& result) : r_(result) {}
    std::size_t ColumnCount() const override;
    const TableColumn& Column(std::size_t column) const override;
    std::uint32_t RowCount() const override;
    bool HasTotal() const override { return true; }
    void Text(std::uint32_t row, std::size_t column, Wording wording,
              std::string* out) const override;
    std::uint64_t Number(std::uint32_t row, std::size_t column) const override;
    void Utf8Text(std::uint32_t row, std::size_t column, Wording wording,
                  std::string* out) const override;

  private:
    const CountResult& r_;
};

// One row a project of the workspace, solution or group, in reading order:
// path, kind, status, files, code, comment, blank, generated, lines (as the
// report counts them), bytes. Files that belong to no project (all of a single
// project's, or a single file's) make one row of the chosen file. The total
// row holds the report's figures. Throws std::bad_alloc.
class ProjectTable final : public ResultTable {
  public:
    explicit ProjectTable(const CountResult& result);
    std::size_t ColumnCount() const override;
    const TableColumn& Column(std::size_t column) const override;
    std::uint32_t RowCount() const override;
    bool HasTotal() const override { return true; }
    void Text(std::uint32_t row, std::size_t column, Wording wording,
              std::string* out) const override;
    std::uint64_t Number(std::uint32_t row, std::size_t column) const override;

  private:
    struct Sums {
        std::uint32_t files = 0;
        std::uint64_t code = 0;
        std::uint64_t comment = 0;
        std::uint64_t blank = 0;
        std::uint64_t generated = 0;
        std::uint64_t lines = 0;
        std::uint64_t bytes = 0;
    };
    const CountResult& r_;
    std::vector<Sums> sums_;  // one per project, then the chosen file's when it has a row
    bool chosenRow_ = false;
};

// The status words, in either wording.
const char* FileStatusWord(FileStatus status, Wording wording);
const char* ProjectStatusWord(ProjectStatus status, Wording wording);

// 1234567 as "1,234,567", as the list shows numbers.
std::string GroupDigits(std::uint64_t value);

// A cell as the list shows it: numbers with their digits grouped.
void ShownCell(const ResultTable& table, std::uint32_t row, std::size_t column, std::string* out);

// 0, 1, ... RowCount() - 1. Throws std::bad_alloc.
std::vector<std::uint32_t> ReadingOrder(const ResultTable& table);

// Sorts rows by column (numbers by value, texts by their bytes with ASCII
// letters folded to lower case), ascending or descending; rows that tie
// keep their reading order. Throws std::bad_alloc.
void SortRows(const ResultTable& table, std::size_t column, bool descending,
              std::vector<std::uint32_t>* rows);

// One header row, the rows in the given order, the total row (when the
// table has one), each ended by "\r\n". TSV: fields separated by tabs, a tab
// or line end inside a field becomes a space, the system's code page. CSV:
// RFC 4180 (fields quoted where needed), UTF-8 after a byte order mark.
std::string TableTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                     Wording wording);
std::string TableCsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                     Wording wording);
// The same, written to out row by row.
void WriteTableTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                   Wording wording, TextOut& out);
void WriteTableCsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                   Wording wording, TextOut& out);

}  // namespace lm
