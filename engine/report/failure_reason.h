// Why a count gave no report, as the second line of its failure message:
// the texts of the window's string table (IDS_WHY_*, IDS_NO_MEMORY), which
// linemeasure-cli writes after its first line. System code page.
#pragma once

#include <string>

#include "engine/count_result.h"

namespace lm {

// name is the chosen file as it was taken (quotes and blanks off); the
// faults of a listed file name it and the system's reason from result.
// A chosen project that is no XML document has the reason appended
// (NotXmlReason).
std::string FailureReason(CountOutcome outcome, const std::string& name, const CountResult& result);

// Why a project that is no XML document cannot be read, naming the line its
// text ends on: 「XML として読めません (3 行目)」. The missing list gives it
// after the project's name.
std::string NotXmlReason(std::uint32_t line);

}  // namespace lm
