// The one entry point of a count: classify the chosen file, read its project,
// count every listed file, and fill one CountResult that every output is
// formatted from. The windows, the CLI and the tests all count through here.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/count_result.h"
#include "engine/scan_flags.h"
#include "support/resolve_path.h"

namespace lm {

// More threads than this read no faster: 8 threads already reach the read
// limit of a warm page cache (tools/bench_whole_run.py; docs/bench/).
constexpr unsigned kMaxCountThreads = 16;

struct CountRequest {
    const char* path =
        "";  // the chosen file, as typed: relative names against the current directory
    ScanFlags flags = 0;
    unsigned threads = 0;  // 0: the machine's processors, at most kMaxCountThreads
    bool split = false;    // make the code / comment / blank split (kExcludeBlank makes it too)
    bool allDirs = false;  // a chosen folder keeps the folders it would skip (bin, obj, .git, ...)
    // The configuration MSBuild projects are evaluated in ("Release|x64"; for
    // a solution, the solution's); "" for each project's default.
    const char* configuration = "";
};

// Shared between the count and a thread that watches it.
struct CountProgress {
    std::atomic<bool> cancel{false};       // set to stop the count at the next file
    std::atomic<std::uint32_t> done{0};    // files looked at
    std::atomic<std::uint32_t> listed{0};  // files listed, once the project is read
};

// Counts request.path into result (which must be fresh). kOk with every
// figure in place; any other outcome leaves result as far as it got.
CountOutcome RunCount(const CountRequest& request, CountResult& result,
                      CountProgress* progress = nullptr);

// The first half of a count: classifies request.path, reads its project and
// applies the exclusions into result (fresh), counting no line; resolver is
// fixed to the chosen file's directory for opening the listed files. kOk or
// why the count cannot take place.
CountOutcome ListCountFiles(const CountRequest& request, CountResult& result,
                            PathResolver& resolver);

// The second half: counts the lines of every file that result lists
// (ListCountFiles's, or one made by hand), opened through resolver, on the
// request's threads, then gathers the figures as GatherCountFigures does.
// kOk with every figure in place; a fault that ends the count otherwise.
CountOutcome CountListedFiles(const CountRequest& request, CountResult& result,
                              const PathResolver& resolver, CountProgress* progress = nullptr);

// The last step of a count: the totals, the per-project figures and the
// missing list, summed from the per-file records in reading order (kOk, or
// kNoMemory).
CountOutcome GatherCountFigures(CountResult& result);

// The text of one outcome's cause, for the messages (system code page).
const char* CountOutcomeName(CountOutcome outcome);

}  // namespace lm
