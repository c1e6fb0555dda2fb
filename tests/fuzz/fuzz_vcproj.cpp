// The .vcproj grammar: values fit their buffer and, where the input holds no
// reference to decode, are runs of its bytes.
#include <cstring>

#include "tests/fuzz/grammar_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bool references = std::memchr(data, '&', size) != nullptr;
    lm::fuzz::RunGrammar(lm::ScanVcproj, data, size, !references);
    return 0;
}
