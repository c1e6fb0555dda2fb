/*
 * Finds a Markdown table by its header cells and returns its body rows as plain cell texts.
 * ReadMarkdownTable loads the file and passes the text to ParseMarkdownTable, which cuts it into
 * lines and lets SplitRow turn each into cells. Header, separator and body lines all go through
 * SplitRow, so the header asked for is compared with cells already trimmed and unwrapped.
 */
#include "tests/common/markdown_table.h"

#include <cstdio>
#include <memory>

namespace lm::test {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& s) {
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && IsBlank(s[begin])) ++begin;
    while (end > begin && IsBlank(s[end - 1])) --end;
    return s.substr(begin, end - begin);
}

// Takes away one pair of marks wrapped around the whole cell.
std::string Unwrap(std::string cell) {
    // Bold marks go first, so a cell with backticks inside bold loses both, while one with bold
    // inside backticks keeps its asterisks.
    for (const std::string mark : {"**", "`"}) {
        // The size check keeps one lone mark from counting as both the opening and the closing
        // one.
        if (cell.size() >= 2 * mark.size() && cell.compare(0, mark.size(), mark) == 0 &&
            cell.compare(cell.size() - mark.size(), mark.size(), mark) == 0) {
            cell = cell.substr(mark.size(), cell.size() - 2 * mark.size());
        }
    }
    return cell;
}

// The cells of a line "| a | b |"; false when the line is no table line.
bool SplitRow(const std::string& line, TableRow& cells) {
    std::string trimmed = Trim(line);
    if (trimmed.size() < 2 || trimmed.front() != '|' || trimmed.back() != '|') return false;
    cells.clear();
    std::string cell;
    for (std::size_t i = 1; i + 1 < trimmed.size(); ++i) {
        // An escaped bar belongs to the cell: "| a \| b |" is the single cell "a | b". The bar
        // that ends the line still closes the row, even after a backslash.
        if (trimmed[i] == '\\' && trimmed[i + 1] == '|' && i + 2 < trimmed.size()) {
            cell += '|';
            ++i;
        } else if (trimmed[i] == '|') {
            cells.push_back(Unwrap(Trim(cell)));
            cell.clear();
        } else {
            cell += trimmed[i];
        }
    }
    // The loop stops before the closing bar, so the last cell is added here; "||" gives one empty
    // cell.
    cells.push_back(Unwrap(Trim(cell)));
    return true;
}

bool IsSeparator(const TableRow& cells) {
    for (const std::string& cell : cells) {
        // A cell needs at least one dash, so an empty cell or a bare ":" makes the line no
        // separator.
        if (cell.find_first_not_of("-:") != std::string::npos ||
            cell.find('-') == std::string::npos)
            return false;
    }
    return !cells.empty();
}

}  // namespace

const char* TableOutcomeName(TableOutcome outcome) {
    switch (outcome) {
        case TableOutcome::kOk:
            return "ok";
        case TableOutcome::kUnreadable:
            return "unreadable";
        case TableOutcome::kNoSuchTable:
            return "no such table";
        case TableOutcome::kNoRows:
            return "no rows";
        case TableOutcome::kRaggedRow:
            return "ragged row";
    }
    return "?";
}

TableOutcome ParseMarkdownTable(const std::string& text, const std::vector<std::string>& header,
                                std::vector<TableRow>& rows) {
    rows.clear();
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin <= text.size();) {
        std::size_t end = text.find('\n', begin);
        // The last line may lack a line end; begin then becomes text.size() + 1, which ends the
        // loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        begin = end + 1;
    }
    TableRow cells;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!SplitRow(lines[i], cells) || cells != header) continue;
        // A matching line without a separator below it is no table header, and the search goes on.
        if (i + 1 >= lines.size() || !SplitRow(lines[i + 1], cells) || !IsSeparator(cells))
            continue;
        for (std::size_t r = i + 2; r < lines.size() && SplitRow(lines[r], cells); ++r) {
            // The rows read before the ragged one stay in rows.
            if (cells.size() != header.size()) return TableOutcome::kRaggedRow;
            rows.push_back(cells);
        }
        // The first table with this header decides the outcome, even when it has no rows.
        return rows.empty() ? TableOutcome::kNoRows : TableOutcome::kOk;
    }
    return TableOutcome::kNoSuchTable;
}

TableOutcome ReadMarkdownTable(const std::string& path, const std::vector<std::string>& header,
                               std::vector<TableRow>& rows) {
    rows.clear();
    FileHandle file(std::fopen(path.c_str(), "rb"));
    if (!file) return TableOutcome::kUnreadable;
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
        text.append(buffer, n);
    // fread returns 0 both at the end and on an error, and only ferror tells them apart.
    if (std::ferror(file.get())) return TableOutcome::kUnreadable;
    return ParseMarkdownTable(text, header, rows);
}

}  // namespace lm::test
