// The MSBuild reader with its shared items from memory (see
// reader_target.h): the first byte chooses .vcxproj, .vbproj or .vcxitems.
#include "tests/fuzz/reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const lm::ProjectFormat formats[] = {lm::ProjectFormat::kVcxproj, lm::ProjectFormat::kVbproj,
                                         lm::ProjectFormat::kVcxitems};
    lm::fuzz::RunReader(data + 1, size - 1, formats[data[0] % 3], true);
    return 0;
}
