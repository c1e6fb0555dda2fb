/*
 * Presents a count as two tables, one with a row for each file and one with a row for each
 * project, and writes either as TSV or CSV. A table answers for one cell at a time, as text or as
 * a number, and kTotalRow in place of a row number asks for the totals. Sorting and writing work
 * on a vector of row numbers, so the order can change without touching the table: ReadingOrder
 * fills the vector, SortRows rearranges it, and ForEachCell walks it between the header and the
 * total row.
 */
#include "engine/report/result_table.h"

#include <algorithm>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"

namespace lm {
namespace {

const char* Pick(Wording wording, const char* english, const char* japanese) {
    return wording == Wording::kJapanese ? japanese : english;
}

const char* TotalWord(Wording wording) {
    return Pick(wording, "total", "合計");
}

// The file table's columns; the cells below follow this order.
enum FileColumn : std::size_t {
    kFilePath,
    kFileProject,
    kFileStatus,
    kFileCode,
    kFileComment,
    kFileBlank,
    kFileGenerated,
    kFileLines,
    kFileBytes,
    // The number of columns, not a column: a new one goes before it, with its row at the same
    // place in kFileColumnRows.
    kFileColumns,
};

// Indexed by FileColumn, so the rows must stand in the order of the enum. The assert below checks
// only how many there are: two swapped rows would still compile and put headings and cell kinds on
// the wrong columns.
constexpr TableColumn kFileColumnRows[] = {
    {"path", "ファイル", CellKind::kText},        {"project", "プロジェクト", CellKind::kText},
    {"status", "状態", CellKind::kText},          {"code", "コード", CellKind::kNumber},
    {"comment", "コメント", CellKind::kNumber},   {"blank", "空行", CellKind::kNumber},
    {"generated", "自動生成", CellKind::kNumber}, {"lines", "行数", CellKind::kNumber},
    {"bytes", "バイト", CellKind::kNumber},
};
static_assert(sizeof kFileColumnRows / sizeof kFileColumnRows[0] == kFileColumns,
              "one row a column");

enum ProjectColumn : std::size_t {
    kProjectPath,
    kProjectKind,
    kProjectStatus,
    kProjectFiles,
    kProjectCode,
    kProjectComment,
    kProjectBlank,
    kProjectGenerated,
    kProjectLines,
    kProjectBytes,
    kProjectColumns,
};

// Indexed by ProjectColumn, in the same order. The cell kind also steers Text: a kNumber column is
// answered by Number and does not reach the switches for texts.
constexpr TableColumn kProjectColumnRows[] = {
    {"project", "プロジェクト", CellKind::kText}, {"kind", "種類", CellKind::kText},
    {"status", "状態", CellKind::kText},          {"files", "ファイル数", CellKind::kNumber},
    {"code", "コード", CellKind::kNumber},        {"comment", "コメント", CellKind::kNumber},
    {"blank", "空行", CellKind::kNumber},         {"generated", "自動生成", CellKind::kNumber},
    {"lines", "行数", CellKind::kNumber},         {"bytes", "バイト", CellKind::kNumber},
};
static_assert(sizeof kProjectColumnRows / sizeof kProjectColumnRows[0] == kProjectColumns,
              "one row a column");

// Files that the report counts (and the count of files includes).
bool Admitted(const FileEntry& e) {
    return e.status == FileStatus::kCounted || e.status == FileStatus::kMissing;
}

// A field as TSV takes it.
// A long field (a name of hundreds of megabytes) is given its room at once:
// the buffer does not double for the few bytes after it.
void MakeRoom(std::string& out, const std::string& field) {
    if (field.size() > TextOut::kChunkBytes) out.reserve(out.size() + field.size() + 64);
}

// The output has no quoting, so a tab or a line end inside a field would split the cell or the
// row. Each such byte becomes one space: a CRLF inside a name turns into two.
void AppendTsvField(std::string& out, const std::string& text) {
    MakeRoom(out, text);
    for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

// RFC 4180: a field holding a comma, a quote or a line end is quoted, and a
// quote inside is doubled.
void AppendCsvField(std::string& out, const std::string& utf8) {
    MakeRoom(out, utf8);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        // The field a,"b" goes out as "a,""b""": each inner quote is written twice, and the outer
        // pair encloses the whole.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool IsAscii(const std::string& text) {
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative, and without the cast the test
        // would never be true.
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// Calls emit(cell, column) for every cell of the header, the rows in order
// and the total row, and end() after each row; utf8:
// the cells in UTF-8 (Utf8Text).
template <typename Cell, typename End>
void ForEachCell(const ResultTable& table, const std::vector<std::uint32_t>& rows, Wording wording,
                 bool utf8, Cell cell, End end) {
    // One buffer serves all cells, so the callback has to use or copy the text before it returns.
    std::string text;
    std::size_t columns = table.ColumnCount();
    for (std::size_t c = 0; c < columns; ++c) {
        text = Pick(wording, table.Column(c).english, table.Column(c).japanese);
        // The headings count as system text, like the cells that Text gives, and need the same
        // conversion.
        if (utf8 && !IsAscii(text)) text = SystemTextToUtf8(text);
        cell(text, c);
    }
    end();
    auto emitRow = [&](std::uint32_t row) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (utf8) {
                table.Utf8Text(row, c, wording, &text);
            } else {
                table.Text(row, c, wording, &text);
            }
            cell(text, c);
        }
        end();
    };
    for (std::uint32_t row : rows) emitRow(row);
    // The total comes last whatever the order of rows, and even when rows is empty. The caller
    // therefore leaves kTotalRow out of rows, or the total would appear twice.
    if (table.HasTotal()) emitRow(kTotalRow);
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares byte by byte with ASCII letters folded, so "Beta" comes after "alpha" although 'B' is
// below 'a'. The casts put bytes from 0x80 up after ASCII; as signed chars they would come before
// it. Beyond ASCII the order is that of the bytes, not of a language.
bool TextLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(FoldAscii(x)) < static_cast<unsigned char>(FoldAscii(y));
    });
}

}  // namespace

const char* FileStatusWord(FileStatus status, Wording wording) {
    if (wording == Wording::kEnglish) return FileStatusName(status);
    switch (status) {
        case FileStatus::kCounted:
            return "計測";
        case FileStatus::kMissing:
            return "存在しない";
        case FileStatus::kExcludedResource:
            return "除外 (リソース)";
        case FileStatus::kExcludedHeader:
            return "除外 (ヘッダ)";
        case FileStatus::kExcludedDef:
            return "除外 (定義)";
        case FileStatus::kOtherKind:
            return "対象外";
        case FileStatus::kBuildOutput:
            return "ビルド生成物";
    }
    // Reached only by a value outside the cases above, which then shows as an empty cell.
    return "";
}

const char* ProjectStatusWord(ProjectStatus status, Wording wording) {
    if (wording == Wording::kEnglish) return ProjectStatusName(status);
    switch (status) {
        case ProjectStatus::kRead:
            return "計測";
        case ProjectStatus::kMissing:
            return "存在しない";
        case ProjectStatus::kNotCounted:
            return "対象外";
    }
    return "";
}

std::size_t FileTable::ColumnCount() const {
    return kFileColumns;
}

// Gets the system text from the table's own Text and converts it in place. A table that keeps
// UTF-8 spellings looks for those first and falls back on this, as FileTable does.
void ResultTable::Utf8Text(std::uint32_t row, std::size_t column, Wording wording,
                           std::string* out) const {
    Text(row, column, wording, out);
    // ASCII is the same in every code page: most cells take no conversion.
    if (!IsAscii(*out)) *out = SystemTextToUtf8(*out);
}

const TableColumn& FileTable::Column(std::size_t column) const {
    return kFileColumnRows[column];
}

std::uint32_t FileTable::RowCount() const {
    return static_cast<std::uint32_t>(r_.files.size());
}

void FileTable::Text(std::uint32_t row, std::size_t column, Wording wording,
                     std::string* out) const {
    // Number columns are settled here for file rows and the total alike. The code below meets only
    // path, project and status, so default in the switch stands for status.
    if (kFileColumnRows[column].kind == CellKind::kNumber) {
        *out = std::to_string(Number(row, column));
        return;
    }
    if (row == kTotalRow) {
        *out = column == kFilePath ? TotalWord(wording) : "";
        return;
    }
    const FileEntry& e = r_.files[row];
    switch (column) {
        case kFilePath:
            out->assign(e.path, e.length);
            return;
        // An index past the end of the projects means that the file belongs to none of them; its
        // cell stays empty.
        case kFileProject:
            *out = e.project < r_.projects.size() ? r_.projects[e.project].path : std::string();
            return;
        default:
            *out = FileStatusWord(e.status, wording);
            return;
    }
}

void FileTable::Utf8Text(std::uint32_t row, std::size_t column, Wording wording,
                         std::string* out) const {
    // A spelling stored beside the list wins over a conversion of the path. An empty view means
    // that this row has none, and the path takes the general way at the end.
    if (row != kTotalRow && column == kFilePath) {
        std::string_view utf8 = Utf8SpellingOf(r_.utf8Files, row);
        if (!utf8.empty()) {
            out->assign(utf8.data(), utf8.size());
            return;
        }
    }
    // A project's name as written where the code page cannot spell it.
    if (row != kTotalRow && column == kFileProject) {
        const FileEntry& e = r_.files[row];
        if (e.project < r_.projects.size() && !r_.projects[e.project].utf8Path.empty()) {
            *out = r_.projects[e.project].utf8Path;
            return;
        }
    }
    // The qualified name picks the base version. Unqualified, the call would come back to this
    // method without end.
    ResultTable::Utf8Text(row, column, wording, out);
}

std::uint64_t FileTable::Number(std::uint32_t row, std::size_t column) const {
    // The totals are the count's own figures, not a sum over the rows made here.
    if (row == kTotalRow) {
        switch (column) {
            case kFileCode:
                return r_.Code();
            case kFileComment:
                return r_.comment;
            case kFileBlank:
                return r_.blank;
            case kFileGenerated:
                return r_.generated;
            case kFileLines:
                return r_.lines;
            case kFileBytes:
                return static_cast<std::uint64_t>(r_.totalBytes);
            default:
                return 0;
        }
    }
    const FileEntry& e = r_.files[row];
    switch (column) {
        case kFileCode:
            return e.Code();
        case kFileComment:
            return e.Comment();
        case kFileBlank:
            return e.Blank();
        case kFileGenerated:
            return e.generated;
        case kFileLines:
            return e.lines;
        case kFileBytes:
            return e.bytes;
        default:
            return 0;
    }
}

// Adds up the files by project in one pass, then replaces files, bytes and lines with the count's
// own figures for each project. Files that belong to no project gather in chosen, which becomes
// one more row at the end. Code, comment, blank and generated come from counted files alone,
// whereas the number of files in chosen includes missing ones.
ProjectTable::ProjectTable(const CountResult& result) : r_(result), sums_(result.projects.size()) {
    Sums chosen;
    for (const FileEntry& e : r_.files) {
        if (!Admitted(e)) continue;
        // Relies on sums_ having exactly one entry a project. Chosen may be pushed only after this
        // loop, or an index equal to the number of projects would pass for a project.
        bool own = e.project < sums_.size();
        if (!own) chosenRow_ = true;
        if (!own) ++chosen.files;
        // A missing file goes no further: it may have added one to chosen.files, but it adds to no
        // other figure.
        if (e.status != FileStatus::kCounted) continue;
        Sums& s = own ? sums_[e.project] : chosen;
        s.code += e.Code();
        s.comment += e.Comment();
        s.blank += e.Blank();
        s.generated += e.generated;
        if (!own) chosen.bytes += e.bytes;
    }
    // Files, bytes and lines (as the report counts them, after the flags)
    // are the count's own for each project; the chosen file's row has the
    // rest of the report's.
    std::uint64_t projectLines = 0;
    // Overwrites whatever the loop above left in these three fields, so this has to come after it;
    // the other four sums stay as added up.
    for (std::size_t p = 0; p < r_.projects.size(); ++p) {
        sums_[p].files = r_.projects[p].files;
        sums_[p].bytes = r_.projects[p].bytes;
        sums_[p].lines = r_.projects[p].lines;
        projectLines += r_.projects[p].lines;
    }
    // What the projects leave of the report's lines: with 1000 in all and projects of 600 and 300,
    // this row shows 100. Whenever the row is present, the column adds up to totalLines.
    chosen.lines = static_cast<std::uint64_t>(r_.totalLines) - projectLines;
    // A single project or file is a row of its own.
    if (r_.projects.empty()) chosenRow_ = true;
    // Goes in last, so its row number equals the number of projects; Text recognises the row by
    // that.
    if (chosenRow_) sums_.push_back(chosen);
}

std::size_t ProjectTable::ColumnCount() const {
    return kProjectColumns;
}

const TableColumn& ProjectTable::Column(std::size_t column) const {
    return kProjectColumnRows[column];
}

std::uint32_t ProjectTable::RowCount() const {
    return static_cast<std::uint32_t>(sums_.size());
}

void ProjectTable::Text(std::uint32_t row, std::size_t column, Wording wording,
                        std::string* out) const {
    if (kProjectColumnRows[column].kind == CellKind::kNumber) {
        *out = std::to_string(Number(row, column));
        return;
    }
    if (row == kTotalRow) {
        *out = column == kProjectPath ? TotalWord(wording) : "";
        return;
    }
    // With three projects this is row 3. It has no ProjectEntry to read, so its name and kind come
    // from the count, and its status is the word for kRead.
    if (row >= r_.projects.size()) {  // the chosen file's own row
        switch (column) {
            case kProjectPath:
                *out = r_.chosenName;
                return;
            case kProjectKind:
                *out = r_.kindName;
                return;
            default:
                *out = ProjectStatusWord(ProjectStatus::kRead, wording);
                return;
        }
    }
    const ProjectEntry& p = r_.projects[row];
    switch (column) {
        case kProjectPath:
            *out = p.path;
            return;
        case kProjectKind:
            *out = KindNameOf(p.kind);
            return;
        default:
            *out = ProjectStatusWord(p.status, wording);
            return;
    }
}

std::uint64_t ProjectTable::Number(std::uint32_t row, std::size_t column) const {
    // Files, lines and bytes are the figures the report prints. The lines are the same totalLines
    // from which the constructor worked out the chosen row.
    if (row == kTotalRow) {
        switch (column) {
            case kProjectFiles:
                return static_cast<std::uint64_t>(r_.fileCount);
            case kProjectCode:
                return r_.Code();
            case kProjectComment:
                return r_.comment;
            case kProjectBlank:
                return r_.blank;
            case kProjectGenerated:
                return r_.generated;
            case kProjectLines:
                return static_cast<std::uint64_t>(r_.totalLines);
            case kProjectBytes:
                return static_cast<std::uint64_t>(r_.totalBytes);
            default:
                return 0;
        }
    }
    // Covers the chosen row too: it lies in sums_ behind the projects, so unlike Text this needs
    // no case for it.
    const Sums& s = sums_[row];
    switch (column) {
        case kProjectFiles:
            return s.files;
        case kProjectCode:
            return s.code;
        case kProjectComment:
            return s.comment;
        case kProjectBlank:
            return s.blank;
        case kProjectGenerated:
            return s.generated;
        case kProjectLines:
            return s.lines;
        case kProjectBytes:
            return s.bytes;
        default:
            return 0;
    }
}

std::string GroupDigits(std::uint64_t value) {
    std::string digits = std::to_string(value);
    std::string out;
    // Room for all commas at once: n digits take (n - 1) / 3 of them, never more than n / 3.
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three: for
        // 1234567 at i = 1 (6 left) and i = 4 (3 left), which gives 1,234,567. Without the test of
        // i, 123456 would begin with a comma.
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// The form for display: Japanese words and grouped digits. The TSV and CSV writers take numbers
// from Text instead, as plain digits without commas.
void ShownCell(const ResultTable& table, std::uint32_t row, std::size_t column, std::string* out) {
    if (table.Column(column).kind == CellKind::kNumber) {
        *out = GroupDigits(table.Number(row, column));
        return;
    }
    table.Text(row, column, Wording::kJapanese, out);
}

std::vector<std::uint32_t> ReadingOrder(const ResultTable& table) {
    std::vector<std::uint32_t> rows(table.RowCount());
    for (std::uint32_t i = 0; i < rows.size(); ++i) rows[i] = i;
    return rows;
}

// Reorders row numbers and leaves the table alone. The vector may hold just some of the rows, but
// each number must be below RowCount, since the text keys are looked up by it.
void SortRows(const ResultTable& table, std::size_t column, bool descending,
              std::vector<std::uint32_t>* rows) {
    // Ties keep reading order in both directions, so the order is one of
    // the row numbers first.
    std::sort(rows->begin(), rows->end());
    if (table.Column(column).kind == CellKind::kNumber) {
        std::stable_sort(rows->begin(), rows->end(), [&](std::uint32_t a, std::uint32_t b) {
            std::uint64_t x = table.Number(a, column);
            std::uint64_t y = table.Number(b, column);
            // Descending swaps the operands and does not negate the test: !(x < y) holds for equal
            // values, which std::stable_sort does not allow. Reversing an ascending result would
            // turn ties round. For the values 5, 9, 5 in rows 0, 1, 2, descending gives 1, 0, 2.
            return descending ? y < x : x < y;
        });
        return;
    }
    // The texts once each, not once a comparison.
    std::vector<std::string> keys(table.RowCount());
    // Keys are stored by row number, not by position in rows, so that the comparison finds them
    // while the vector is being rearranged; a row that is not in the vector keeps an empty key.
    // The Japanese wording is the one ShownCell uses, so status words sort as they are displayed.
    for (std::uint32_t row : *rows) table.Text(row, column, Wording::kJapanese, &keys[row]);
    std::stable_sort(rows->begin(), rows->end(), [&](std::uint32_t a, std::uint32_t b) {
        return descending ? TextLess(keys[b], keys[a]) : TextLess(keys[a], keys[b]);
    });
}

void WriteTableTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                   Wording wording, TextOut& to) {
    std::string& out = to.Text();
    ForEachCell(
        table, rows, wording, false,
        [&](const std::string& text, std::size_t column) {
            // The tab goes before each cell but the first: one at the end of a row would read as
            // an extra empty cell.
            if (column != 0) out += '\t';
            AppendTsvField(out, text);
        },
        [&] {
            // LineDone runs only once the row has its line end, so whatever it hands on stops
            // between rows.
            out += "\r\n";
            to.LineDone();
        });
}

void WriteTableCsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                   Wording wording, TextOut& to) {
    std::string& out = to.Text();
    // The UTF-8 byte order mark, once and before the header; without it a spreadsheet program may
    // read the text in the local code page. It commits all that follows to UTF-8, hence the true
    // passed to ForEachCell.
    out += "\xEF\xBB\xBF";
    ForEachCell(
        table, rows, wording, true,
        [&](const std::string& text, std::size_t column) {
            if (column != 0) out += ',';
            AppendCsvField(out, text);
        },
        [&] {
            out += "\r\n";
            to.LineDone();
        });
}

// The same rows gathered in one string, for a caller that needs the whole text at once; TableCsv
// does so for CSV, byte order mark included.
std::string TableTsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                     Wording wording) {
    std::string text;
    TextOut out(&text);
    WriteTableTsv(table, rows, wording, out);
    return text;
}

std::string TableCsv(const ResultTable& table, const std::vector<std::uint32_t>& rows,
                     Wording wording) {
    std::string text;
    TextOut out(&text);
    WriteTableCsv(table, rows, wording, out);
    return text;
}

}  // namespace lm
