// Every output of a count, each formatted from the one CountResult: the
// report and the text that the results window shows (formatters_report.cpp),
// the table of every file (formatters_table.cpp), JSON (formatters_json.cpp),
// CSV and TSV (formatters_csv.cpp). Texts are in the system's code page with
// "\r\n" line ends unless told otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "engine/count_result.h"
#include "engine/report/result_table.h"
#include "engine/report/text_out.h"

namespace lm {

// Heading between the report and the missing files.
extern const char kMissingHeading[];
// Heading after the missing files, before the files that the build writes.
extern const char kBuildOutputHeading[];
// Heading before the projects of a solution that are not read (other
// languages, setup and web projects), after the files listed before it.
extern const char kNotCountedHeading[];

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

// The files of status kBuildOutput, as FormatMissing lays its entries out.
std::string FormatBuildOutputs(const CountResult& result);

// The projects of status kNotCounted in reading order, as FormatMissing
// lays its entries out; the empty text when there is none.
std::string FormatNotCounted(const CountResult& result);

// How the report and the table show the names that projects hold: as
// stored (the window, a file, a pipe), or for a terminal, with their control
// characters as "\xNN" (ControlsShown).
enum class NameForm : std::uint8_t {
    kStored,
    kTerminal,
};

// What the results window shows: the report, then each of these that has
// entries, under its heading: the missing files and projects, the build
// outputs, the projects that were not read.
std::string FormatShownText(const CountResult& result, NameForm names = NameForm::kStored);
// The same text written to out, a line at a time: a missing name of
// hundreds of megabytes is in memory once more at most.
void WriteShownText(const CountResult& result, NameForm names, TextOut& out);

// One UTF-8 JSON object on one line, followed by "\n": file, kind, kind_code,
// scan_flags, files, bytes, lines, missing (one element per missing entry),
// code, comment, blank, generated (the split totals), projects (one object per project
// of a workspace, solution or group; empty otherwise) and, with byFile,
// entries (one object per listed file, in reading order).
std::string FormatJson(const CountResult& result, bool byFile);

// One header row, one row per listed file in reading order, one total row,
// each ended by "\r\n"; the columns path, project, status, code, comment,
// blank, generated, lines, bytes (the file table's), with English headers and status
// words unless told otherwise. CSV: RFC 4180 (fields quoted where needed, ""
// inside), UTF-8 after a byte order mark, so that a spreadsheet reads
// Japanese names on any system.
std::string FormatCsv(const CountResult& result, Wording wording = Wording::kEnglish);
// TSV: the system's code page; a tab or line end inside a field becomes a
// space.
std::string FormatTsv(const CountResult& result, Wording wording = Wording::kEnglish);

// The display name of a project's kind code.
const char* KindNameOf(KindCode code);

// The table of every file that follows the report for --by-file: path, code,
// comment, blank, generated, lines, bytes and status, aligned on display columns, then
// the totals.
std::string FormatByFile(const CountResult& result, NameForm names = NameForm::kStored);

// The same outputs written to out as they are made, row by row (so that a
// writer to a stream holds one chunk of them, not the whole text).
void WriteByFile(const CountResult& result, NameForm names, TextOut& out);
void WriteJson(const CountResult& result, bool byFile, TextOut& out);
void WriteCsv(const CountResult& result, Wording wording, TextOut& out);
void WriteTsv(const CountResult& result, Wording wording, TextOut& out);

}  // namespace lm
