// The .vbg grammar: every path is a non-empty view into one line of the text,
// up to that line's end.
#include "engine/projects/vbg_grammar.h"
#include "tests/fuzz/text_grammar_target.h"

namespace {

lm::GrammarOutcome OnPath(void* context, std::string_view path) {
    const auto* text = static_cast<const lm::fuzz::ExactText*>(context);
    FUZZ_CHECK(text->Holds(path) && !path.empty());
    FUZZ_CHECK(!lm::fuzz::HasNul(path) && path.find('\n') == std::string_view::npos);
    // What follows is the line's end: its own CR LF, LF, a NUL or the text's end.
    std::size_t after = static_cast<std::size_t>(path.data() + path.size() - text->Data());
    std::string_view rest(text->Data() + after, text->Size() - after);
    FUZZ_CHECK(rest.empty() || rest[0] == '\n' || rest[0] == '\0' ||
               (rest[0] == '\r' && (rest.size() == 1 || rest[1] == '\n' || rest[1] == '\0')));
    return lm::GrammarOutcome::kOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::ExactText text(data, size);
    lm::TextSink sink = {OnPath, &text};
    FUZZ_CHECK(lm::ScanVbg(text.Data(), text.Size(), sink) == lm::GrammarOutcome::kOk);
    return 0;
}
