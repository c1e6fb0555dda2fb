// The per-file rows as CSV (for spreadsheets) and TSV (for the clipboard).
// Both take their rows from one walk over the result; only the quoting and
// the encoding differ.
#include <string>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"

namespace lm {
namespace {

constexpr int kColumns = 9;
constexpr const char* kHeader[kColumns] = {"path",  "project",   "status", "code", "comment",
                                           "blank", "generated", "lines",  "bytes"};
constexpr char kTotalName[] = "total";

// Calls emit(fields) for the header, every file and the total, each row's
// fields in the system's code page.
template <typename Emit>
void ForEachRow(const CountResult& r, Emit emit) {
    std::string row[kColumns];
    for (int i = 0; i < kColumns; ++i) row[i] = kHeader[i];
    emit(row);
    for (const FileEntry& e : r.files) {
        row[0].assign(e.path, e.length);
        row[1] = e.project < r.projects.size() ? r.projects[e.project].path : std::string();
        row[2] = FileStatusName(e.status);
        row[3] = std::to_string(e.Code());
        row[4] = std::to_string(e.Comment());
        row[5] = std::to_string(e.Blank());
        row[6] = std::to_string(e.generated);
        row[7] = std::to_string(e.lines);
        row[8] = std::to_string(e.bytes);
        emit(row);
    }
    row[0] = kTotalName;
    row[1].clear();
    row[2].clear();
    row[3] = std::to_string(r.Code());
    row[4] = std::to_string(r.comment);
    row[5] = std::to_string(r.blank);
    row[6] = std::to_string(r.generated);
    row[7] = std::to_string(r.lines);
    row[8] = std::to_string(r.totalBytes);
    emit(row);
}

// RFC 4180: a field holding a comma, a quote or a line end is quoted, and a
// quote inside is doubled.
void AppendCsvField(std::string& out, const std::string& utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) {
        out += utf8;
        return;
    }
    out += '"';
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendTsvField(std::string& out, const std::string& text) {
    for (char c : text) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
}

}  // namespace

std::string FormatCsv(const CountResult& r) {
    std::string out = "\xEF\xBB\xBF";
    ForEachRow(r, [&](const std::string* row) {
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) out += ',';
            AppendCsvField(out, SystemTextToUtf8(row[i]));
        }
        out += "\r\n";
    });
    return out;
}

std::string FormatTsv(const CountResult& r) {
    std::string out;
    ForEachRow(r, [&](const std::string* row) {
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) out += '\t';
            AppendTsvField(out, row[i]);
        }
        out += "\r\n";
    });
    return out;
}

}  // namespace lm
