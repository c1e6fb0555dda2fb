// The line counter on any bytes, in every mode, flag set and clear, on
// every search variant this processor runs. scripts/fuzz gives it inputs of
// up to 1 MiB and dense seeds of that size, past every batch of the counts.
#include <cstdint>
#include <string>

#include "engine/byte_search.h"
#include "engine/line_scan.h"
#include "tests/common/reference_counter.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    const std::int64_t lines = lm::test::ReferenceLines(text);
    const std::int64_t code[] = {
        lm::test::ReferenceCStyleLines(text),
        lm::test::ReferenceLeadingCommentLines(text, ';'),
        lm::test::ReferenceLeadingCommentLines(text, '\''),
    };
    // The dispatching entry point is one of the variants below.
    FUZZ_CHECK(lm::CountTextLines(text.data(), size, 0, true) == code[0]);
    for (const lm::SearchVariant* v : lm::CompiledSearchVariants()) {
        if (!lm::RunsHere(v->isa)) continue;
        FUZZ_CHECK(lm::CountTextLinesWith(*v, text.data(), size, 0, false) == lines);
        for (std::uint8_t mode = 0; mode < 3; ++mode) {
            FUZZ_CHECK(lm::CountTextLinesWith(*v, text.data(), size, mode, true) == code[mode]);
        }
    }
    return 0;
}
