/*
 * Copies text byte by byte, spelling out control bytes in hexadecimal.
 */
#include "engine/report/terminal_text.h"

namespace lm {

std::string ControlsShown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise count as below 0x20 and be
        // escaped.
        auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\t') || b == 0x7F) {
            out += "\\x";
            out += "0123456789ABCDEF"[b >> 4];
            out += "0123456789ABCDEF"[b & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace lm
