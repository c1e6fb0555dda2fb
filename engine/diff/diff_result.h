// What a diff count produces: the listing and count of each side, as a count
// of that side alone gives them, and one record per pair of files with the
// lines added, changed, deleted and unchanged. The report, the results
// window and the CLI's text, JSON, CSV and TSV of a diff are formatted from
// this.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/count_result.h"

namespace lm {

enum class DiffStatus : std::uint8_t {
    kAdded,    // 新規: only in the new side, every line added
    kChanged,  // 変更: in both, some line differs
    kDeleted,  // 削除: only in the old side, every line deleted
    kSame,     // 同一: in both, every line compares equal
    kMissing,  // a side's file cannot be opened or read: no figures
};
constexpr int kDiffStatusCount = 5;

// An English word for JSON, CSV and TSV: "added", "changed", "deleted",
// "same", "missing".
const char* DiffStatusName(DiffStatus status);
// The report's word (system code page): 新規, 変更, 削除, 同一, 読めず.
const char* DiffStatusLabel(DiffStatus status);

constexpr std::uint32_t kNoFile = 0xFFFFFFFFu;

struct DiffPair {
    std::uint32_t oldFile = kNoFile;  // index into DiffResult::oldSide.files, or kNoFile
    std::uint32_t newFile = kNoFile;  // index into DiffResult::newSide.files, or kNoFile
    DiffStatus status = DiffStatus::kSame;
    bool capped = false;  // the line diff reached its work bound (figures not minimal)
    std::uint64_t added = 0;
    std::uint64_t changed = 0;
    std::uint64_t deleted = 0;
    std::uint64_t unchanged = 0;
};

struct DiffTotals {
    std::uint32_t files[kDiffStatusCount] = {};  // pairs by status
    std::uint64_t added = 0;
    std::uint64_t changed = 0;
    std::uint64_t deleted = 0;
    std::uint64_t unchanged = 0;
    std::uint64_t Steps() const { return added + changed; }  // 差分ステップ数
    std::uint32_t Files(DiffStatus s) const { return files[static_cast<int>(s)]; }
};

enum class DiffSide : std::uint8_t { kNone, kOld, kNew };

struct DiffResult {
    CountResult oldSide;  // 比較元
    CountResult newSide;  // the name box's file
    ScanFlags flags = 0;  // kScanKnownOnly included
    bool ignoreBlanks = false;
    DiffSide failedSide = DiffSide::kNone;  // the side a failed diff count could not list
    // The pairs in the new side's reading order, then the old side's files
    // that nothing pairs, in its order.
    std::vector<DiffPair> pairs;
    DiffTotals totals;
};

}  // namespace lm
