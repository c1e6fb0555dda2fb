// The comment rule a file is counted under. Its value is stored in the kind
// code's first byte, so a rule's number never changes once out.
#pragma once

#include <cstdint>

namespace lm {

enum class CountMode : std::uint8_t {
    kCStyle = 0,      // "//" and "/* */"
    kSemicolon = 1,   // ";" (linker definition files)
    kApostrophe = 2,  // "'" (Visual Basic)
    // A project whose files each count under their own extension's rule
    // (CountModeFor). Above kApostrophe, so code that takes a project's
    // mode for its files counts no lines rather than misreading them.
    kPerFile = 3,
    kNone = 0xFF,
};

}  // namespace lm
