// Runs a grammar over an exact heap copy of a text: no NUL and no slack
// after it, so that a sanitizer build catches any read past the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/projects/text_sink.h"

namespace lm::test {

using Values = std::vector<std::string>;

inline GrammarOutcome CollectValue(void* context, std::string_view value) {
    static_cast<Values*>(context)->emplace_back(value);
    return GrammarOutcome::kOk;
}

inline TextSink CollectInto(Values* values) {
    return TextSink{CollectValue, values};
}

// Calls scan(text, size) on an exact copy of text.
template <typename Scan>
auto RunOnExactCopy(const std::string& text, Scan scan) {
    std::vector<char> exact(text.begin(), text.end());
    return scan(exact.data(), exact.size());
}

}  // namespace lm::test
