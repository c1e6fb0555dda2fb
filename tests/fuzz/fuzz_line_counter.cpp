// The line counter on any bytes, in every mode, flag set and clear.
#include <cstdint>
#include <string>

#include "engine/line_scan.h"
#include "tests/common/reference_counter.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::int64_t lineFeeds = 0;
    for (char c : text) lineFeeds += c == '\n';
    for (std::uint8_t mode = 0; mode < 3; ++mode) {
        std::int64_t all = lm::CountTextLines(text.data(), size, mode, false);
        std::int64_t code = lm::CountTextLines(text.data(), size, mode, true);
        FUZZ_CHECK(all == lineFeeds + 1);
        FUZZ_CHECK(code >= 0 && code <= all);
        if (mode == 0) {
            FUZZ_CHECK(code == lm::test::ReferenceCStyleLines(text));
        } else {
            FUZZ_CHECK(code ==
                       lm::test::ReferenceLeadingCommentLines(text, mode == 1 ? ';' : '\''));
        }
    }
    return 0;
}
