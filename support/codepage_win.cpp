#include <windows.h>

#include "support/codepage.h"

namespace lm {

const char* PrevChar(const char* start, const char* current) {
    return CharPrevA(start, current);
}

const char* NextChar(const char* p) {
    return CharNextA(p);
}

unsigned SystemCodePage() {
    return GetACP();
}

int UseAnsiCodePage(unsigned codePage) {
    return GetACP() == codePage ? 0 : 1;
}

}  // namespace lm
