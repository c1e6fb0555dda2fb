// Runs a grammar on the fuzzer's bytes, copied into a heap block that ends
// with the NUL and has no slack after it, so that AddressSanitizer sees any
// read past the text. Every value is checked as it comes: whole values are
// never longer than the text.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/projects/grammars.h"
#include "tests/fuzz/fuzz_check.h"

namespace lm::fuzz {

struct Input {
    const char* text;
    std::size_t size;
    bool fromInput;  // values are runs of the input's bytes
};

inline GrammarOutcome CheckValue(void* context, const char* value) {
    const auto* in = static_cast<const Input*>(context);
    std::size_t n = std::strlen(value);
    FUZZ_CHECK(n <= in->size);
    if (in->fromInput && n > 0) {
        bool found = false;
        for (std::size_t i = 0; i + n <= in->size && !found; ++i) {
            found = std::memcmp(in->text + i, value, n) == 0;
        }
        FUZZ_CHECK(found);
    }
    return GrammarOutcome::kOk;
}

inline void RunGrammar(GrammarOutcome (*scan)(const char*, std::size_t, const ValueSink&),
                       const std::uint8_t* data, std::size_t size, bool fromInput) {
    char* text = new char[size + 1];
    std::memcpy(text, data, size);
    text[size] = '\0';
    Input in = {text, size, fromInput};
    ValueSink sink = {CheckValue, &in};
    FUZZ_CHECK(scan(text, size, sink) == GrammarOutcome::kOk);
    delete[] text;
}

}  // namespace lm::fuzz
