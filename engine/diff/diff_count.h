// The diff count: lists both sides as a count lists them, pairs their files,
// and compares each pair line by line under the count's rules. The windows,
// the CLI and the tests all make a diff count through here.
#pragma once

#include "engine/count.h"
#include "engine/diff/diff_result.h"

namespace lm {

struct DiffRequest {
    const char* oldPath = "";  // 比較元, as typed
    const char* newPath = "";
    // The count's flags, applied to both sides; kExcludeGenerated is not
    // (lines are compared whole, generated or not) and is taken off.
    ScanFlags flags = 0;
    bool ignoreBlanks = false;  // compare lines with every space and tab taken out
    bool allDirs = false;       // a folder side keeps the folders a count skips
    bool split = false;         // each side's code / comment / blank split, as a count's
    unsigned threads = 0;       // 0: the machine's processors, at most kMaxCountThreads
};

// Makes the diff count of request into result (which must be fresh). kOk
// with every figure in place; otherwise result.failedSide names the side
// that could not be listed, or whose file could not be opened or read (that
// side's failedFile and systemReason tell which and why, as a count's do);
// kNone for a cancelled or memoryless count. Files are read as a count
// reads them (engine/file_count.h). progress counts pairs.
CountOutcome RunDiff(const DiffRequest& request, DiffResult& result,
                     CountProgress* progress = nullptr);

}  // namespace lm
