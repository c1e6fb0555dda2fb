// The diff count's machine-readable outputs: JSON, and the rows of CSV and
// TSV from one walk over the pairs.
#include "engine/report/formatters_diff.h"
#include "engine/report/system_text.h"

namespace lm {
namespace {

void AppendString(std::string& out, const std::string& utf8) {
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : utf8) {
        // As a signed char, a byte from 0x80 up would be negative and would pass the test for
        // control characters.
        auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendSystemText(std::string& out, const std::string& text) {
    AppendString(out, SystemTextToUtf8(text));
}

// The comma comes first, so this can only follow another member of the same object. name is
// written without escaping and must need none.
void AppendNumber(std::string& out, const char* name, std::uint64_t value) {
    out += ",\"";
    out += name;
    out += "\":";
    out += std::to_string(value);
}

// Unlike AppendNumber, this writes no comma in front; the caller puts one between the two sides.
void AppendSide(std::string& out, const char* name, const CountResult& side) {
    out += '"';
    out += name;
    out += "\":{\"file\":";
    AppendSystemText(out, side.chosenName);
    out += ",\"kind\":";
    AppendSystemText(out, side.kindName);
    AppendNumber(out, "kind_code", side.kind);
    AppendNumber(out, "files", static_cast<std::uint64_t>(side.fileCount));
    AppendNumber(out, "bytes", static_cast<std::uint64_t>(side.totalBytes));
    AppendNumber(out, "lines", static_cast<std::uint64_t>(side.totalLines));
    out += '}';
}

void AppendFigures(std::string& out, std::uint64_t added, std::uint64_t changed,
                   std::uint64_t deleted, std::uint64_t unchanged) {
    AppendNumber(out, "added", added);
    AppendNumber(out, "changed", changed);
    AppendNumber(out, "deleted", deleted);
    AppendNumber(out, "unchanged", unchanged);
}

}  // namespace

std::string FormatDiffJson(const DiffResult& r, bool byFile) {
    const DiffTotals& t = r.totals;
    std::string out = "{";
    AppendSide(out, "old", r.oldSide);
    out += ',';
    AppendSide(out, "new", r.newSide);
    AppendNumber(out, "scan_flags", r.flags);
    out += ",\"ignore_blanks\":";
    out += r.ignoreBlanks ? "true" : "false";
    out += ",\"files\":{";
    // Every status gets a member, even with a count of 0. The loop relies on the statuses being
    // numbered from 0 without gaps, as s is both the enum value and the index into t.files.
    for (int s = 0; s < kDiffStatusCount; ++s) {
        if (s != 0) out += ',';
        out += '"';
        out += DiffStatusName(static_cast<DiffStatus>(s));
        out += "\":";
        out += std::to_string(t.files[s]);
    }
    out += '}';
    AppendFigures(out, t.added, t.changed, t.deleted, t.unchanged);
    AppendNumber(out, "steps", t.Steps());
    out += ",\"missing\":[";
    // One flag serves both sides, so the comma is also right between the last new entry and the
    // first old one, or when only one side has entries.
    bool first = true;
    for (const CountResult* side : {&r.newSide, &r.oldSide}) {
        for (const std::string& path : side->missing) {
            if (!first) out += ',';
            first = false;
            out += "{\"side\":";
            // side points at one of the two members of r, so comparing addresses tells which side
            // is being walked.
            out += side == &r.oldSide ? "\"old\"" : "\"new\"";
            out += ",\"path\":";
            AppendSystemText(out, path);
            out += '}';
        }
    }
    out += ']';
    if (byFile) {
        out += ",\"entries\":[";
        for (std::size_t i = 0; i < r.pairs.size(); ++i) {
            const DiffPair& p = r.pairs[i];
            if (i != 0) out += ',';
            out += "{\"path\":";
            AppendSystemText(out, DiffPairPath(r, p));
            out += ",\"old_path\":";
            // null marks a pair without an old file, which an empty string would not tell apart
            // from an empty path.
            if (p.oldFile == kNoFile) {
                out += "null";
            } else {
                AppendSystemText(out, DiffPairOldPath(r, p));
            }
            out += ",\"status\":\"";
            out += DiffStatusName(p.status);
            out += '"';
            AppendFigures(out, p.added, p.changed, p.deleted, p.unchanged);
            out += '}';
        }
        out += ']';
    }
    out += "}\n";
    return out;
}

namespace {

constexpr int kColumns = 7;
constexpr const char* kHeader[kColumns] = {"path",    "old_path", "status",   "added",
                                           "changed", "deleted",  "unchanged"};
constexpr const char* kJapaneseHeader[kColumns] = {"ファイル", "比較元ファイル", "状態", "追加",
                                                   "変更",     "削除",           "同一"};

// Calls emit for the header, each pair and the total, in that order. The same row array is
// refilled for every call, so emit must use the cells before it returns and keep no pointer to
// them.
template <typename Emit>
void ForEachRow(const DiffResult& r, Wording wording, Emit emit) {
    const bool japanese = wording == Wording::kJapanese;
    std::string row[kColumns];
    for (int i = 0; i < kColumns; ++i) row[i] = japanese ? kJapaneseHeader[i] : kHeader[i];
    emit(row);
    auto figures = [&](std::uint64_t a, std::uint64_t c, std::uint64_t d, std::uint64_t u) {
        row[3] = std::to_string(a);
        row[4] = std::to_string(c);
        row[5] = std::to_string(d);
        row[6] = std::to_string(u);
    };
    for (const DiffPair& p : r.pairs) {
        row[0] = DiffPairPath(r, p);
        row[1] = DiffPairOldPath(r, p);
        row[2] = japanese ? DiffStatusLabel(p.status) : DiffStatusName(p.status);
        figures(p.added, p.changed, p.deleted, p.unchanged);
        emit(row);
    }
    row[0] = japanese ? "合計" : "total";
    // The array still holds the last pair's cells, so the old path and status must be emptied for
    // the total row.
    row[1].clear();
    row[2].clear();
    figures(r.totals.added, r.totals.changed, r.totals.deleted, r.totals.unchanged);
    emit(row);
}

// Quotes a field only when it holds a comma, a quote or a line end, and doubles the quotes inside:
// a"b,c becomes "a""b,c". In UTF-8 these bytes never occur inside a longer character, so a search
// by bytes is enough.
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

}  // namespace

std::string FormatDiffCsv(const DiffResult& r, Wording wording) {
    // The byte order mark has to come before the header row, so it is written once, ahead of the
    // walk.
    std::string out = "\xEF\xBB\xBF";
    ForEachRow(r, wording, [&](const std::string* row) {
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) out += ',';
            AppendCsvField(out, SystemTextToUtf8(row[i]));
        }
        out += "\r\n";
    });
    return out;
}

std::string FormatDiffTsv(const DiffResult& r, Wording wording) {
    std::string out;
    ForEachRow(r, wording, [&](const std::string* row) {
        for (int i = 0; i < kColumns; ++i) {
            if (i != 0) out += '\t';
            // TSV has no quoting here, so a tab or line end in a name would split the row. Each
            // such byte becomes one space, so "\r\n" leaves two.
            for (char c : row[i]) out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
        }
        out += "\r\n";
    });
    return out;
}

}  // namespace lm
