// The .vbp grammar: values come from the input and fit their buffer.
#include "tests/fuzz/grammar_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::RunGrammar(lm::ScanVbp, data, size, true);
    return 0;
}
