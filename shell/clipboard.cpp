#include "shell/clipboard.h"

#include "shell/win_handles.h"

namespace lm {

namespace {

// A movable block holding bytes [0, size) and two NULs after them.
ScopedGlobalMemory CopyToBlock(const void* bytes, SIZE_T size) {
    ScopedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 3));
    if (!block.IsValid()) return block;
    void* data = GlobalLock(block.Get());
    if (data == nullptr) return ScopedGlobalMemory();
    CopyMemory(data, bytes, size);
    GlobalUnlock(block.Get());
    return block;
}

// The text as UTF-16 (from the system code page), in a block of its own.
ScopedGlobalMemory WideBlock(const char* text, int length) {
    int units = length == 0 ? 0 : MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    if (length != 0 && units == 0) return ScopedGlobalMemory();
    SIZE_T size = static_cast<SIZE_T>(units) * sizeof(WCHAR);
    ScopedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + 3));
    if (!block.IsValid()) return block;
    auto* wide = static_cast<WCHAR*>(GlobalLock(block.Get()));
    if (wide == nullptr) return ScopedGlobalMemory();
    if (units != 0) MultiByteToWideChar(CP_ACP, 0, text, length, wide, units);
    GlobalUnlock(block.Get());
    return block;
}

}  // namespace

ClipboardGuard::~ClipboardGuard() {
    if (open_) CloseClipboard();
}

int ClipboardGuard::Open(HWND owner) {
    if (open_ || !OpenClipboard(owner)) return 1;
    open_ = true;
    return 0;
}

int ClipboardGuard::Close() {
    if (!open_) return 1;
    CloseClipboard();
    open_ = false;
    return 0;
}

int ClipboardGuard::Empty() {
    if (!open_) return 1;
    return EmptyClipboard() ? 0 : 1;
}

int ClipboardGuard::PutText(const char* text) {
    if (!open_) return 1;
    // Both blocks are made and filled before the clipboard is emptied, so
    // that a failed allocation leaves the user's clipboard as it was. The
    // UTF-16 copy is what Unicode programs (Excel among them) paste; they
    // would otherwise convert CF_TEXT by their own locale.
    int n = lstrlenA(text);
    ScopedGlobalMemory narrow = CopyToBlock(text, static_cast<SIZE_T>(n));
    if (!narrow.IsValid()) return 1;
    ScopedGlobalMemory wide = WideBlock(text, n);
    if (!wide.IsValid()) return 1;
    if (Empty() != 0) return 1;
    if (SetClipboardData(CF_TEXT, narrow.Get()) == nullptr) return 1;
    narrow.Take();  // the clipboard owns it now
    if (SetClipboardData(CF_UNICODETEXT, wide.Get()) == nullptr) return 1;
    wide.Take();
    return 0;
}

}  // namespace lm
