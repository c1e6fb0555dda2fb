// Names as a terminal may be shown them: a terminal acts on control
// characters (ESC [ 2 J clears the screen), so a name that a project holds
// must not reach it byte for byte.
#pragma once

#include <string>
#include <string_view>

namespace lm {

// text with every byte below 0x20 but the tab, and 0x7F, as "\xNN" (two
// upper-case hexadecimal digits). No second byte of code page 932 or UTF-8
// is such a byte, so characters stay whole.
std::string ControlsShown(std::string_view text);

}  // namespace lm
