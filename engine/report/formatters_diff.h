// Every output of a diff count, formatted from its one DiffResult: the report
// and the results window's text, the table of every pair (--by-file), JSON,
// CSV and TSV. Texts are in the system's code page with "\r\n" line ends
// unless told otherwise.
#pragma once

#include <string>

#include "engine/diff/diff_result.h"
#include "engine/report/result_table.h"

namespace lm {

// The report: both chosen files, ファイル数 by status, 追加行数, 変更行数,
// 削除行数, 同一行数 and 差分ステップ数; then, when files are missing, the
// count's heading and each missing entry (the old side's marked 比較元).
std::string FormatDiffShownText(const DiffResult& result);

// The path a pair is shown by: the new side's, or the old side's for a
// deleted file; and the old side's, or empty.
std::string DiffPairPath(const DiffResult& result, const DiffPair& pair);
std::string DiffPairOldPath(const DiffResult& result, const DiffPair& pair);

// The table of every pair: path, status, added, changed, deleted,
// unchanged, aligned on display columns, then the totals.
std::string FormatDiffByFile(const DiffResult& result);

// One UTF-8 JSON object on one line, followed by "\n": old and new (file,
// kind, kind_code of each chosen file), scan_flags, ignore_blanks, files (by
// status), added, changed, deleted, unchanged, steps, missing and, with
// byFile, entries (one object per pair: path, old_path, status and the four
// figures).
std::string FormatDiffJson(const DiffResult& result, bool byFile);

// One header row, one row per pair, one total row, each ended by "\r\n"; the
// columns path, old_path, status, added, changed, deleted, unchanged. CSV as
// the count's (RFC 4180, UTF-8 after a byte order mark); TSV in the system's
// code page, what the results window copies for a diff. With kJapanese the
// headers, statuses (新規, 変更, 削除, 同一, 読めず) and the total row (合計)
// are the window's words.
std::string FormatDiffCsv(const DiffResult& result, Wording wording = Wording::kEnglish);
std::string FormatDiffTsv(const DiffResult& result, Wording wording = Wording::kEnglish);

}  // namespace lm
