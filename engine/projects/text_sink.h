// Receives the values of the project grammars that read decoded (UTF-8)
// texts. A value is a view into the scanner's own text or buffer, valid
// during the call; it is never cut short, and holds no NUL (a value ends at
// the first one, as every path downstream is a NUL-terminated text).
#pragma once

#include <string_view>

#include "engine/projects/grammar_outcome.h"

namespace lm {

// The first answer other than kOk stops the scan, and the scan returns it.
struct TextSink {
    GrammarOutcome (*yield)(void* context, std::string_view value);
    void* context;

    GrammarOutcome Yield(std::string_view value) const { return yield(context, value); }
};

// value up to its first NUL.
inline std::string_view UpToNul(std::string_view value) {
    return value.substr(0, value.find('\0'));
}

}  // namespace lm
