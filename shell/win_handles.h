// Owners for the Win32 resources that the windows use, one trait per kind.
#pragma once

#include <windows.h>

#include "support/scoped_handle.h"

namespace lm {

struct FontTraits {
    using Handle = HFONT;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DeleteObject(h); }
};
using ScopedFont = ScopedHandle<FontTraits>;

struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { GlobalFree(h); }
};
using ScopedGlobalMemory = ScopedHandle<GlobalMemoryTraits>;

}  // namespace lm
