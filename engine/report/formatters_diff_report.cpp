// The diff report and the table of every pair. The table takes two passes
// over the pairs, the first for the widths, as the count's does.
#include <algorithm>

#include "engine/report/formatters.h"
#include "engine/report/formatters_diff.h"
#include "engine/report/system_text.h"

namespace lm {
namespace {

// Prints without leading zeros: 0x20 starts at shift 4 and gives "20", while 0 stops at shift 0
// and gives "0".
void AppendHex(std::string& out, std::uint32_t value) {
    int shift = 28;
    while (shift > 0 && ((value >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(value >> shift) & 0xF];
}

void AppendLines(std::string& out, const char* label, std::uint64_t lines) {
    out += label;
    out += std::to_string(lines);
    out += " 行\r\n";
}

}  // namespace

// At least one side of the pair must hold a file: when newFile is kNoFile, oldFile is used as an
// index without a check.
std::string DiffPairPath(const DiffResult& r, const DiffPair& p) {
    const FileEntry& e =
        p.newFile != kNoFile ? r.newSide.files[p.newFile] : r.oldSide.files[p.oldFile];
    return std::string(e.path, e.length);
}

std::string DiffPairOldPath(const DiffResult& r, const DiffPair& p) {
    if (p.oldFile == kNoFile) return std::string();
    const FileEntry& e = r.oldSide.files[p.oldFile];
    return std::string(e.path, e.length);
}

std::string FormatDiffShownText(const DiffResult& r) {
    const DiffTotals& t = r.totals;
    std::string out = "プロジェクトファイル 「";
    out += r.newSide.chosenName;
    out += "」 差分結果\r\n比較元 「";
    out += r.oldSide.chosenName;
    out += "」\r\n\r\nファイルタイプ\t\t: ";
    out += r.newSide.kindName;
    out += "\r\n比較元ファイルタイプ\t: ";
    out += r.oldSide.kindName;
    out += "\r\nスキャンフラグ\t\t: 0x";
    AppendHex(out, r.flags);
    if (r.ignoreBlanks) out += "\r\n空白\t\t\t: 無視";
    // The sum takes in every status, so missing files count towards it even though their own
    // figure is shown only when it is not 0.
    std::uint64_t files = 0;
    for (std::uint32_t n : t.files) files += n;
    out += "\r\n\r\nファイル数\t\t: ";
    out += std::to_string(files);
    out += " (";
    for (DiffStatus s : {DiffStatus::kAdded, DiffStatus::kChanged, DiffStatus::kDeleted,
                         DiffStatus::kSame, DiffStatus::kMissing}) {
        if (s == DiffStatus::kMissing && t.Files(s) == 0) continue;
        // kAdded is first in the list and is never skipped, so testing for it puts " / " between
        // the entries and not before the first.
        if (s != DiffStatus::kAdded) out += " / ";
        out += DiffStatusLabel(s);
        out += ' ';
        out += std::to_string(t.Files(s));
    }
    out += ")\r\n";
    AppendLines(out, "追加行数\t\t: ", t.added);
    AppendLines(out, "変更行数\t\t: ", t.changed);
    AppendLines(out, "削除行数\t\t: ", t.deleted);
    AppendLines(out, "同一行数\t\t: ", t.unchanged);
    AppendLines(out, "差分ステップ数\t\t: ", t.Steps());
    // Both sides share one heading, written when either has missing files. Each entry starts with
    // its own line end, so one more is needed after the last.
    if (!r.oldSide.missing.empty() || !r.newSide.missing.empty()) {
        out += kMissingHeading;
        for (const std::string& path : r.newSide.missing) out += "\r\n" + path;
        for (const std::string& path : r.oldSide.missing) out += "\r\n比較元: " + path;
        out += "\r\n";
    }
    return out;
}

namespace {

constexpr int kColumns = 6;  // path, status, four figures
constexpr const char* kHeader[kColumns] = {"path",    "status",  "added",
                                           "changed", "deleted", "unchanged"};
constexpr std::size_t kGap = 2;

struct Row {
    std::string cells[kColumns];
    bool ruleBefore = false;
    bool ruleAfter = false;
};

// The figures fill cells 2 to 5, after the path and the status, in the order of the headers.
void SetFigures(Row& row, std::uint64_t added, std::uint64_t changed, std::uint64_t deleted,
                std::uint64_t unchanged) {
    int i = 2;
    for (std::uint64_t v : {added, changed, deleted, unchanged}) row.cells[i++] = std::to_string(v);
}

// Emits the header, the pairs and the total through one reused Row. FormatDiffByFile runs it
// twice, to measure and then to write, so both runs must yield the same cells or the widths would
// not fit.
template <typename Emit>
void ForEachRow(const DiffResult& r, Emit emit) {
    Row row;
    for (int i = 0; i < kColumns; ++i) row.cells[i] = kHeader[i];
    row.ruleAfter = true;
    emit(row);
    // The row is reused, so the flag must be cleared or a rule would follow every pair.
    row.ruleAfter = false;
    for (const DiffPair& p : r.pairs) {
        row.cells[0] = DiffPairPath(r, p);
        // A tab or line end in a name would break the alignment. Replacing it here, before emit,
        // lets the measuring pass see the same text as the writing pass.
        for (char& c : row.cells[0]) {
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        }
        row.cells[1] = DiffStatusName(p.status);
        SetFigures(row, p.added, p.changed, p.deleted, p.unchanged);
        emit(row);
    }
    row.cells[0] = "total";
    row.cells[1].clear();
    SetFigures(row, r.totals.added, r.totals.changed, r.totals.deleted, r.totals.unchanged);
    row.ruleBefore = true;
    emit(row);
}

std::size_t WidthOf(const std::string& text) {
    return DisplayWidth(text.data(), text.size());
}

}  // namespace

std::string FormatDiffByFile(const DiffResult& r) {
    std::size_t widths[kColumns] = {};
    ForEachRow(r, [&](const Row& row) {
        for (int i = 0; i < kColumns; ++i) widths[i] = std::max(widths[i], WidthOf(row.cells[i]));
    });
    // The rule spans all columns and the gaps between them: six columns have five gaps of 2, so 10
    // is added to the sum of the widths.
    std::size_t total = (kColumns - 1) * kGap;
    for (std::size_t w : widths) total += w;
    std::string out;
    ForEachRow(r, [&](const Row& row) {
        if (row.ruleBefore) out.append(total, '-').append("\r\n");
        std::size_t start = out.size();
        for (int i = 0; i < kColumns; ++i) {
            const std::string& text = row.cells[i];
            // This cannot go below zero, because widths holds the largest width that the first
            // pass found for the column. Padding is counted in display columns, not bytes, so
            // names with wide characters line up too.
            std::size_t pad = widths[i] - WidthOf(text);
            if (i != 0) out.append(kGap, ' ');
            // Figures are padded on the left so that their last digits line up; path and status
            // are padded on the right.
            bool right = i >= 2;
            if (right) out.append(pad, ' ');
            out += text;
            if (!right) out.append(pad, ' ');
        }
        // The search runs over the whole text, so for a row of spaces alone it would end before
        // start; the row is then cut back to start and earlier rows stay whole.
        std::size_t end = out.find_last_not_of(' ');
        out.resize(end == std::string::npos || end < start ? start : end + 1);
        out += "\r\n";
        if (row.ruleAfter) out.append(total, '-').append("\r\n");
    });
    return out;
}

}  // namespace lm
