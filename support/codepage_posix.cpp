// The POSIX build has no system ANSI code page. File names here are UTF-8,
// where stepping back one byte at a time is exact: no continuation byte
// equals a separator or a dot. Code page 932 can be chosen to exercise the
// Shift-JIS rules natively; it then steps by lead and trail bytes.
#include "support/codepage_posix.h"

#include "support/codepage.h"

namespace lm {
namespace {

// The emulated system setting; like the real one it is chosen once, before
// any text is handled.
unsigned g_codePage = 65001;

bool IsLeadByte932(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A lead byte followed by anything else (a dot, a separator, the NUL) is a
// character of its own, and the byte after it is itself.
bool IsTrailByte932(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

}  // namespace

const char* NextCharPosix(const char* p) {
    if (*p == '\0') return p;
    if (g_codePage == 932 && IsLeadByte932(static_cast<unsigned char>(*p)) &&
        IsTrailByte932(static_cast<unsigned char>(p[1])))
        return p + 2;
    return p + 1;
}

const char* PrevChar(const char* start, const char* current) {
    if (current <= start) return start;
    if (g_codePage != 932) return current - 1;
    // A trail byte can look like a lead byte, so walk forward from the start.
    const char* p = start;
    for (;;) {
        const char* next = NextCharPosix(p);
        if (next >= current || next == p) return p;
        p = next;
    }
}

const char* NextChar(const char* p) {
    if (g_codePage == 932) return NextCharPosix(p);
    // A UTF-8 lead byte and the continuation bytes after it.
    if (*p == '\0') return p;
    const char* next = p + 1;
    if (static_cast<unsigned char>(*p) >= 0xC0) {
        while ((static_cast<unsigned char>(*next) & 0xC0) == 0x80 && next - p < 4) ++next;
    }
    return next;
}

unsigned SystemCodePage() {
    return g_codePage;
}

int UseAnsiCodePage(unsigned codePage) {
    if (codePage != 932 && codePage != 65001) return 1;
    g_codePage = codePage;
    return 0;
}

}  // namespace lm
