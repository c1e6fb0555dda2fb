// What a grammar's sink answers for each value it is handed, and what the
// grammar's scan returns: kOk once the text is read, or the first other
// answer, which stops the scan.
#pragma once

#include <cstdint>

namespace lm {

enum class [[nodiscard]] GrammarOutcome : std::uint8_t{
    kOk,
    kNoMemory,  // the sink could not keep a value
};

}  // namespace lm
