// Owners for the Win32 resources that the windows use, one trait per kind.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "support/scoped_handle.h"
#include "support/scoped_thread_win.h"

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

// A drop handed over by WM_DROPFILES, released with DragFinish.
struct DropTraits {
    using Handle = HDROP;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DragFinish(h); }
};
using ScopedDrop = ScopedHandle<DropTraits>;

// A menu made with CreatePopupMenu.
struct MenuTraits {
    using Handle = HMENU;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { DestroyMenu(h); }
};
using ScopedMenu = ScopedHandle<MenuTraits>;

}  // namespace lm
