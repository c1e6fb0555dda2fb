// The table of every file for --by-file: one line per file in reading order,
// columns aligned on what a terminal shows (a Japanese character takes two
// columns), numbers to the right, then the totals. Two passes over the
// files, the first for the widths, so no row is held: a 300 000-file table
// costs the output string only.
#include <algorithm>
#include <string>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"
#include "engine/report/terminal_text.h"

namespace lm {
namespace {

constexpr int kColumns = 8;  // path, six figures, status
constexpr int kStatusColumn = kColumns - 1;
constexpr const char* kHeader[kColumns] = {"path",      "code",  "comment", "blank",
                                           "generated", "lines", "bytes",   "status"};
constexpr char kTotalName[] = "total";
constexpr std::size_t kGap = 2;

struct Row {
    std::string cells[kColumns];
    bool ruleBefore = false;  // a line of dashes goes before this row
    bool ruleAfter = false;   // and after
};

// A control character (a line end inside a quoted name) would break the
// line, so it is shown as a space; for a terminal, as "\xNN" (a tab still
// as a space).
void SetName(Row& row, const char* text, std::size_t length, NameForm names) {
    if (names == NameForm::kTerminal) {
        row.cells[0] = ControlsShown(std::string_view(text, length));
    } else {
        row.cells[0].assign(text, length);
    }
    for (char& c : row.cells[0]) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
}

void SetFigures(Row& row, std::uint64_t code, std::uint64_t comment, std::uint64_t blank,
                std::uint64_t generated, std::uint64_t lines, std::uint64_t bytes,
                const char* status) {
    int i = 1;
    for (std::uint64_t v : {code, comment, blank, generated, lines, bytes})
        row.cells[i++] = std::to_string(v);
    row.cells[kStatusColumn] = status;
}

// Calls emit(row) for the header, every file and the total.
template <typename Emit>
void ForEachRow(const CountResult& r, NameForm names, Emit emit) {
    Row row;
    for (int i = 0; i < kColumns; ++i) row.cells[i] = kHeader[i];
    row.ruleAfter = true;
    emit(row);
    row.ruleAfter = false;
    for (const FileEntry& e : r.files) {
        SetName(row, e.path, e.length, names);
        SetFigures(row, e.Code(), e.Comment(), e.Blank(), e.generated, e.lines, e.bytes,
                   FileStatusName(e.status));
        emit(row);
    }
    SetName(row, kTotalName, sizeof kTotalName - 1, NameForm::kStored);
    SetFigures(row, r.Code(), r.comment, r.blank, r.generated, r.lines,
               static_cast<std::uint64_t>(r.totalBytes), "");
    row.ruleBefore = true;
    emit(row);
}

std::size_t WidthOf(const std::string& text) {
    return DisplayWidth(text.data(), text.size());
}

}  // namespace

std::string FormatByFile(const CountResult& r, NameForm names) {
    std::size_t widths[kColumns] = {};
    ForEachRow(r, names, [&](const Row& row) {
        for (int i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], WidthOf(row.cells[i]));
    });
    std::size_t total = (kColumns - 1) * kGap;
    for (std::size_t w : widths) total += w;

    std::string out;
    ForEachRow(r, names, [&](const Row& row) {
        if (row.ruleBefore) out.append(total, '-').append("\r\n");
        std::size_t start = out.size();
        for (int i = 0; i < kColumns; ++i) {
            const std::string& text = row.cells[i];
            std::size_t pad = widths[i] - WidthOf(text);
            if (i != 0) out.append(kGap, ' ');
            bool right = i != 0 && i != kStatusColumn;
            if (right) out.append(pad, ' ');
            out += text;
            if (!right) out.append(pad, ' ');
        }
        // The last column is left-aligned: no blanks after its text.
        std::size_t end = out.find_last_not_of(' ');
        out.resize(end == std::string::npos || end < start ? start : end + 1);
        out += "\r\n";
        if (row.ruleAfter) out.append(total, '-').append("\r\n");
    });
    return out;
}

}  // namespace lm
