// The .slnx grammar: paths are not empty and hold no NUL; where the text has
// no reference and no white space to normalize, each is a run of its bytes.
#include "engine/projects/slnx_grammar.h"
#include "tests/fuzz/text_grammar_target.h"

namespace {

lm::GrammarOutcome OnPath(void* context, std::string_view path) {
    const auto* text = static_cast<const lm::fuzz::ExactText*>(context);
    FUZZ_CHECK(!path.empty() && !lm::fuzz::HasNul(path));
    if (!text->HasAny("&\t\r\n")) FUZZ_CHECK(text->Contains(path));
    return lm::GrammarOutcome::kOk;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::ExactText text(data, size);
    lm::SlnxSink sink = {{OnPath, &text}, {OnPath, &text}};
    FUZZ_CHECK(lm::ScanSlnx(text.Data(), text.Size(), sink) == lm::GrammarOutcome::kOk);
    return 0;
}
