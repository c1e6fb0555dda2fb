#include <windows.h>

#include "support/codepage.h"

namespace lm {

namespace {

// CharNextA takes any byte after a lead byte along, a dot or a separator
// too: a name in another code page (EUC-JP read as 932) would lose its
// extension. Only a byte that can be a trail byte is one: never an ASCII
// byte below 0x40 (digits, ".", "/", ":", blanks), in any double-byte code
// page Windows has.
bool IsTrailByte(unsigned char b) {
    if (GetACP() == 932) return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
    return b >= 0x40 && b != 0x7F && b != 0xFF;
}

}  // namespace

const char* NextChar(const char* p) {
    if (*p == '\0') return p;
    if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && IsTrailByte(static_cast<unsigned char>(p[1])))
        return p + 2;
    return p + 1;
}

const char* PrevChar(const char* start, const char* current) {
    if (current <= start) return start;
    // A trail byte can look like a lead byte, so walk forward from the start.
    const char* p = start;
    for (;;) {
        const char* next = NextChar(p);
        if (next >= current || next == p) return p;
        p = next;
    }
}

unsigned SystemCodePage() {
    return GetACP();
}

int UseAnsiCodePage(unsigned codePage) {
    return GetACP() == codePage ? 0 : 1;
}

}  // namespace lm
