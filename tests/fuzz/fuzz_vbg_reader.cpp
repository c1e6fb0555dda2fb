// The .vbg reader with its projects from memory (see reader_target.h).
#include "tests/fuzz/reader_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lm::fuzz::RunReader(data, size, lm::ProjectFormat::kVbg, true);
    return 0;
}
