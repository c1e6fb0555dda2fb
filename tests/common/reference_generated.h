// A second, deliberately plain reading of generated code, line by line over
// a text's units (see reference_counter.h), to hold the line counter's
// marker search and designer header to.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scan/count_mode.h"
#include "engine/scan/generated_code.h"

namespace lm::test {

// Lines of the designer header at the start of text, all of them; 0 when
// it has none.
std::int64_t ReferenceHeaderLines(const std::string& text);

// Whether the first kMarkerLines lines of text hold a marker of the table.
bool ReferenceHasMarker(const std::string& text);

// The generated lines of text under test and the rule of mode: every line
// of a generated file, or the header's lines that the rule counts as code.
std::int64_t ReferenceGeneratedLines(const std::string& text, GeneratedTest test, CountMode mode);

}  // namespace lm::test
