// The table of every file for --by-file: one line per file in reading order,
// columns aligned on what a terminal shows (a Japanese character takes two
// columns), numbers to the right, then the totals. Two passes over the
// records, the first for the widths (the digits of each figure, the columns
// of each name), the second writing each row straight into the output, so
// no row and no cell is held: written to a stream, a 300 000-file table
// costs one chunk of text.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"
#include "engine/report/terminal_text.h"
#include "engine/report/text_out.h"

namespace lm {
namespace {

constexpr int kColumns = 8;  // path, six figures, status
constexpr int kFigures = 6;
constexpr int kStatusColumn = kColumns - 1;
constexpr const char* kHeader[kColumns] = {"path",      "code",  "comment", "blank",
                                           "generated", "lines", "bytes",   "status"};
constexpr char kTotalName[] = "total";
constexpr std::size_t kGap = 2;

// One row's cells as the passes take them: the name as it is to be shown
// (only a terminal's needs a copy), the figures as numbers.
struct Row {
    const char* name;
    std::size_t nameLength;
    std::uint64_t figures[kFigures];
    const char* status;
};

std::size_t Digits(std::uint64_t v) {
    std::size_t n = 1;
    for (; v >= 10; v /= 10) ++n;
    return n;
}

void AppendNumber(std::string& out, std::uint64_t v) {
    char digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) out += digits[--n];
}

// Calls emit(row) for every file and then the total. For a terminal a
// name's control characters are shown as "\xNN" (a tab still as a space).
template <typename Emit>
void ForEachRow(const CountResult& r, NameForm names, Emit emit) {
    std::string shown;
    for (const FileEntry& e : r.files) {
        Row row{e.path,
                e.length,
                {e.Code(), e.Comment(), e.Blank(), e.generated, e.lines, e.bytes},
                FileStatusName(e.status)};
        if (names == NameForm::kTerminal) {
            shown = ControlsShown(std::string_view(e.path, e.length));
            row.name = shown.data();
            row.nameLength = shown.size();
        }
        emit(row);
    }
    emit(Row{kTotalName,
             sizeof kTotalName - 1,
             {r.Code(), r.comment, r.blank, r.generated, r.lines,
              static_cast<std::uint64_t>(r.totalBytes)},
             ""});
}

// A control character left in a name (a line end inside a quoted name)
// would break the line: it is shown as a space, one column as it was.
void AppendName(std::string& out, const char* name, std::size_t length) {
    std::size_t at = out.size();
    out.append(name, length);
    for (std::size_t i = at; i < out.size(); ++i) {
        if (static_cast<unsigned char>(out[i]) < 0x20) out[i] = ' ';
    }
}

class TableWriter {
  public:
    explicit TableWriter(const std::size_t* widths) : widths_(widths) {
        total_ = (kColumns - 1) * kGap;
        for (int i = 0; i < kColumns; ++i) total_ += widths_[i];
    }

    void Rule(TextOut& out) const {
        out.Text().append(total_, '-').append("\r\n");
        out.LineDone();
    }

    // cells[i] for the texts; numbers[i - 1] for the figures when given.
    void Line(TextOut& out, const char* const* cells, const std::size_t* lengths,
              const std::uint64_t* numbers) const {
        std::string& text = out.Text();
        std::size_t start = text.size();
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) text.append(kGap, ' ');
            bool number = numbers != nullptr && i != 0 && i != kStatusColumn;
            if (number) {
                std::uint64_t v = numbers[i - 1];
                text.append(widths_[i] - Digits(v), ' ');
                AppendNumber(text, v);
                continue;
            }
            std::size_t width = i == 0 ? DisplayWidth(cells[i], lengths[i]) : lengths[i];
            bool right = i != 0 && i != kStatusColumn;
            if (right) text.append(widths_[i] - width, ' ');
            AppendName(text, cells[i], lengths[i]);
            if (!right) text.append(widths_[i] - width, ' ');
        }
        // The last column is left-aligned: no blanks after its text.
        std::size_t end = text.find_last_not_of(' ');
        text.resize(end == std::string::npos || end < start ? start : end + 1);
        text += "\r\n";
        out.LineDone();
    }

  private:
    const std::size_t* widths_;
    std::size_t total_;
};

}  // namespace

void WriteByFile(const CountResult& r, NameForm names, TextOut& out) {
    std::size_t widths[kColumns];
    std::size_t headerLengths[kColumns];
    for (int i = 0; i < kColumns; ++i) widths[i] = headerLengths[i] = std::strlen(kHeader[i]);
    ForEachRow(r, names, [&](const Row& row) {
        widths[0] = std::max(widths[0], DisplayWidth(row.name, row.nameLength));
        for (int i = 0; i < kFigures; ++i)
            widths[i + 1] = std::max(widths[i + 1], Digits(row.figures[i]));
        widths[kStatusColumn] = std::max(widths[kStatusColumn], std::strlen(row.status));
    });
    TableWriter table(widths);
    table.Line(out, kHeader, headerLengths, nullptr);
    table.Rule(out);
    std::size_t fileRows = r.files.size();
    std::size_t at = 0;
    ForEachRow(r, names, [&](const Row& row) {
        if (at++ == fileRows) table.Rule(out);  // before the total
        const char* cells[kColumns] = {row.name};
        std::size_t lengths[kColumns] = {row.nameLength};
        cells[kStatusColumn] = row.status;
        lengths[kStatusColumn] = std::strlen(row.status);
        table.Line(out, cells, lengths, row.figures);
    });
}

std::string FormatByFile(const CountResult& r, NameForm names) {
    std::string text;
    TextOut out(&text);
    WriteByFile(r, names, out);
    return text;
}

}  // namespace lm
