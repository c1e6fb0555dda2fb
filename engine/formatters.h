// Every output of a count, each formatted from the one CountResult: the
// report and the text that the results window shows (formatters_report.cpp).
// Texts are in the system's code page with "\r\n" line ends.
#pragma once

#include <cstdint>
#include <string>

#include "engine/count_result.h"

namespace lm {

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

// The report's lines, from the heading to 総行数.
std::string FormatReport(const ReportFigures& figures);
std::string FormatReport(const CountResult& result);

// The missing entries, each after a line end and the last followed by one
// ("\r\na.c\r\nb.c\r\n"); the empty text when there is none.
std::string FormatMissing(const CountResult& result);

// What the results window shows: the report, then, when files are missing,
// the heading and the missing entries.
std::string FormatShownText(const CountResult& result);

// The per-file table for a spreadsheet: tab-separated, one header row, one
// row per listed file, one total row (formatters_csv.cpp).
std::string FormatTsv(const CountResult& result);

}  // namespace lm
