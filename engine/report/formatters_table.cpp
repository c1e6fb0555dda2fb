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
#include <vector>

#include "engine/report/formatters.h"
#include "engine/report/row_blocks.h"
#include "engine/report/row_text.h"
#include "engine/report/system_text.h"
#include "engine/report/terminal_text.h"
#include "engine/report/text_out.h"

namespace lm {
namespace {

using namespace row_text;

constexpr int kColumns = 8;  // path, six figures, status
constexpr int kFigures = 6;
constexpr int kStatusColumn = kColumns - 1;
constexpr const char* kHeader[kColumns] = {"path",      "code",  "comment", "blank",
                                           "generated", "lines", "bytes",   "status"};
constexpr char kTotalName[] = "total";
constexpr std::size_t kGap = 2;
constexpr std::size_t kStatuses = static_cast<std::size_t>(FileStatus::kBuildOutput) + 1;

// One row's cells as the passes take them: the name as it is to be shown
// (only a terminal's, and only one with a control character, needs a copy)
// and the classes of its bytes, the figures as numbers.
struct Row {
    const char* name;
    std::size_t nameLength;
    std::uint8_t classes;
    std::uint64_t figures[kFigures];
    const char* status;
    std::size_t statusLength;
};

// The columns a name takes: ASCII, most names, one a byte.
std::size_t NameWidth(const Row& row) {
    return (row.classes & kHigh) == 0 ? row.nameLength : DisplayWidth(row.name, row.nameLength);
}

// The lengths of the status words, by status.
struct StatusLengths {
    std::size_t of[kStatuses];
    StatusLengths() {
        for (std::size_t s = 0; s < kStatuses; ++s)
            of[s] = std::strlen(FileStatusName(static_cast<FileStatus>(s)));
    }
};

// A file's row. For a terminal a name's control characters are shown as
// "\xNN" (a tab still as a space), in shown.
Row FileRow(const FileEntry& e, NameForm names, const StatusLengths& statuses, std::string& shown) {
    Row row{e.path,
            e.length,
            ClassesOf(e.path, e.length),
            {e.Code(), e.Comment(), e.Blank(), e.generated, e.lines, e.bytes},
            FileStatusName(e.status),
            statuses.of[static_cast<std::size_t>(e.status)]};
    if (names == NameForm::kTerminal && (row.classes & kShownAsHex) != 0) {
        shown = ControlsShown(std::string_view(e.path, e.length));
        row.name = shown.data();
        row.nameLength = shown.size();
        row.classes = ClassesOf(row.name, row.nameLength);
    }
    return row;
}

Row TotalRow(const CountResult& r) {
    return Row{kTotalName,
               sizeof kTotalName - 1,
               0,
               {r.Code(), r.comment, r.blank, r.generated, r.lines,
                static_cast<std::uint64_t>(r.totalBytes)},
               "",
               0};
}

// What the widths are measured from: the widest name, the largest figure of
// each column (the widest has its most digits), the longest status.
struct Extent {
    std::size_t name = 0;
    std::uint64_t largest[kFigures] = {};
    std::size_t status = 0;

    void Add(const Row& row) {
        name = std::max(name, NameWidth(row));
        for (int i = 0; i < kFigures; ++i) largest[i] = std::max(largest[i], row.figures[i]);
        status = std::max(status, row.statusLength);
    }
    void Add(const Extent& other) {
        name = std::max(name, other.name);
        for (int i = 0; i < kFigures; ++i) largest[i] = std::max(largest[i], other.largest[i]);
        status = std::max(status, other.status);
    }
};

struct MeasureWork {
    const CountResult* r;
    NameForm names;
    const StatusLengths* statuses;
    std::vector<Extent>* extents;  // one a worker
};

void Measure(void* context, std::size_t first, std::size_t last, unsigned worker) {
    auto& m = *static_cast<MeasureWork*>(context);
    Extent& extent = (*m.extents)[worker];
    std::string shown;
    for (std::size_t i = first; i < last; ++i)
        extent.Add(FileRow(m.r->files[i], m.names, *m.statuses, shown));
}

// v right-aligned in width columns (at least its digits) at p; the end.
char* PutNumberRight(char* p, std::uint64_t v, std::size_t width) {
    char* end = p + width;
    char* d = end;
    do {
        *--d = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    std::memset(p, ' ', static_cast<std::size_t>(d - p));
    return end;
}

char* PutBlanks(char* p, std::size_t n) {
    std::memset(p, ' ', n);
    return p + n;
}

// The last column is left-aligned: no blanks after its text; then the
// line end.
void EndLine(TextOut& out, char* start, char* p, const char* lineEnd, std::size_t lineEndLength) {
    while (p > start && p[-1] == ' ') --p;
    p = Put(p, lineEnd, lineEndLength);
    End(out.Text(), p);
    out.LineDone();
}

class TableWriter {
  public:
    TableWriter(const std::size_t* widths, const char* lineEnd)
        : widths_(widths), lineEnd_(lineEnd), lineEndLength_(std::strlen(lineEnd)) {
        total_ = (kColumns - 1) * kGap;
        for (int i = 0; i < kColumns; ++i) total_ += widths_[i];
    }

    void Rule(TextOut& out) const {
        out.Text().append(total_, '-').append(lineEnd_);
        out.LineDone();
    }

    // The header: every cell a text, the figures' right-aligned.
    void Header(TextOut& out) const {
        char* start = Room(out.Text(), total_ + lineEndLength_);
        char* p = start;
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) p = PutBlanks(p, kGap);
            std::size_t length = std::strlen(kHeader[i]);
            bool right = i != 0 && i != kStatusColumn;
            if (right) p = PutBlanks(p, widths_[i] - length);
            p = Put(p, kHeader[i], length);
            if (!right) p = PutBlanks(p, widths_[i] - length);
        }
        EndLine(out, start, p, lineEnd_, lineEndLength_);
    }

    void Line(TextOut& out, const Row& row) const {
        std::size_t width = NameWidth(row);
        // A name's bytes are at least its columns.
        char* start = Room(out.Text(), total_ + row.nameLength + row.statusLength + lineEndLength_);
        char* p = PutBlankedControls(start, row.name, row.nameLength, row.classes);
        p = PutBlanks(p, widths_[0] - width);
        for (int i = 0; i < kFigures; ++i) {
            p = PutBlanks(p, kGap);
            p = PutNumberRight(p, row.figures[i], widths_[i + 1]);
        }
        p = PutBlanks(p, kGap);
        p = Put(p, row.status, row.statusLength);
        EndLine(out, start, p, lineEnd_, lineEndLength_);
    }

  private:
    const std::size_t* widths_;
    const char* lineEnd_;
    std::size_t lineEndLength_;
    std::size_t total_;
};

}  // namespace

void WriteByFile(const CountResult& r, NameForm names, TextOut& out) {
    const StatusLengths statuses;
    std::vector<Extent> extents(RowBlockWorkers(r.files.size(), out.Threads()));
    MeasureWork measure{&r, names, &statuses, &extents};
    VisitRowBlocks(r.files.size(), out.Threads(), Measure, &measure);
    Extent all;
    for (const Extent& e : extents) all.Add(e);
    all.Add(TotalRow(r));
    std::size_t widths[kColumns];
    for (int i = 0; i < kColumns; ++i) widths[i] = std::strlen(kHeader[i]);
    widths[0] = std::max(widths[0], all.name);
    for (int i = 0; i < kFigures; ++i)
        widths[i + 1] = std::max(widths[i + 1], Digits(all.largest[i]));
    widths[kStatusColumn] = std::max(widths[kStatusColumn], all.status);

    TableWriter table(widths, out.LineEnd());
    table.Header(out);
    table.Rule(out);
    WriteRowBlocks(r.files.size(), out, [&](std::size_t first, std::size_t last, TextOut& rows) {
        std::string shown;
        for (std::size_t i = first; i < last; ++i)
            table.Line(rows, FileRow(r.files[i], names, statuses, shown));
    });
    table.Rule(out);
    table.Line(out, TotalRow(r));
}

std::string FormatByFile(const CountResult& r, NameForm names) {
    std::string text;
    TextOut out(&text);
    WriteByFile(r, names, out);
    return text;
}

}  // namespace lm
