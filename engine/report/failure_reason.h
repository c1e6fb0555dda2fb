// Why a count gave no report, as the second line of its failure message:
// the texts of the window's string table (IDS_WHY_*, IDS_NO_MEMORY), which
// linemeasure-cli writes after its first line. System code page.
#pragma once

#include <string>

#include "engine/count_result.h"

namespace lm {

// name is the chosen file as it was taken (quotes and blanks off).
std::string FailureReason(CountOutcome outcome, const std::string& name);

// For a chosen file that could not be opened (kCannotOpen): what the system
// says when it is opened now, in the user's language ("指定されたファイルが
// 見つかりません。", "アクセスが拒否されました。", ...), to follow the reason;
// empty when it opens (it is then no project the count can read).
std::string OpenFailureReason(const std::string& name);

}  // namespace lm
