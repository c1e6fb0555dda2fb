// The .vbg grammar: every path is a non-empty view into one line of the text.
#include "engine/projects/vbg_grammar.h"
#include "tests/fuzz/text_grammar_target.h"

namespace {

int OnPath(void* context, std::string_view path) {
    const auto* text = static_cast<const lm::fuzz::ExactText*>(context);
    FUZZ_CHECK(text->Holds(path) && !path.empty());
    FUZZ_CHECK(!lm::fuzz::HasNul(path) && path.find('\n') == std::string_view::npos);
    FUZZ_CHECK(path.back() != '\r');
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::ExactText text(data, size);
    lm::TextSink sink = {OnPath, &text};
    FUZZ_CHECK(lm::ScanVbg(text.Data(), text.Size(), sink) == 0);
    return 0;
}
