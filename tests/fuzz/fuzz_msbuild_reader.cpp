// The MSBuild reader with its shared items from memory (see
// reader_target.h): the first byte chooses .vcxproj, .vbproj or .vcxitems.
#include "tests/fuzz/reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint16_t formats[] = {lm::kFormatVcxproj, lm::kFormatVbproj, lm::kFormatVcxitems};
    lm::fuzz::RunReader(data + 1, size - 1, formats[data[0] % 3], true);
    return 0;
}
