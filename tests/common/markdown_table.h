// The rows of a Markdown table picked out by its header, so that fixtures can
// state what they yield in the document that explains them.
#pragma once

#include <string>
#include <vector>

namespace lm::test {

enum class [[nodiscard]] TableOutcome{
    kOk,
    kUnreadable,   // the file could not be opened or read
    kNoSuchTable,  // no table has exactly this header
    kNoRows,       // the table has a header and nothing under it
    kRaggedRow,    // a row with more or fewer cells than the header
};

const char* TableOutcomeName(TableOutcome outcome);

// One row's cells, trimmed, with "`" and "**" around a cell and "\" before
// "|" taken away.
using TableRow = std::vector<std::string>;

// The rows of the first table in text whose header cells are header.
TableOutcome ParseMarkdownTable(const std::string& text, const std::vector<std::string>& header,
                                std::vector<TableRow>& rows);

// The same, from the file at path (a native path).
TableOutcome ReadMarkdownTable(const std::string& path, const std::vector<std::string>& header,
                               std::vector<TableRow>& rows);

}  // namespace lm::test
