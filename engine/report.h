// The report text of a finished count, and the text that shows it with the
// list of files that could not be counted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/count_job.h"
#include "engine/kinds.h"
#include "support/owned_text.h"

namespace lm {

// Room for the longest report: a 259-byte name, the longest kind name and
// 64-bit totals, in code page 932 (under 500 bytes) or in UTF-8, whose
// Japanese characters take three bytes (under 560).
constexpr std::size_t kReportBufferSize = 640;

// Heading between the report and the missing files.
extern const char kMissingHeading[];

struct ReportFigures {
    const char* fileName;  // the chosen file's name without its directory
    const char* kindName;
    std::uint32_t scanFlags;
    std::int32_t fileCount;
    std::int64_t totalBytes;
    std::int64_t totalLines;
};

// Writes the report into out (capacity bytes). 0 on success; 1 when it does
// not fit, and then out holds the empty text.
int FormatReport(char* out, std::size_t capacity, const ReportFigures& figures);

// The report of a count of chosenPath by job, classified as kind.
int FormatReport(char* out, std::size_t capacity, const char* chosenPath, const char* kindName,
                 const CountJob& job);

// The report, then, when missing is not empty, the heading and missing.
// 0 on success; 1 when memory runs out part way (shown holds what was built).
int ComposeShownText(OwnedText& shown, const char* report, const char* missing);

}  // namespace lm
