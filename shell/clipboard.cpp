#include "shell/clipboard.h"

#include "shell/win_handles.h"

namespace lm {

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
    // The block is made and filled before the clipboard is emptied, so that a
    // failed allocation leaves the user's clipboard as it was.
    int n = lstrlenA(text);
    ScopedGlobalMemory block(
        GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(n) + 3));
    if (!block.IsValid()) return 1;
    auto* bytes = static_cast<char*>(GlobalLock(block.Get()));
    if (bytes == nullptr) return 1;
    lstrcpyA(bytes, text);
    bytes[n + 1] = '\0';
    GlobalUnlock(block.Get());
    if (Empty() != 0) return 1;
    if (SetClipboardData(CF_TEXT, block.Get()) == nullptr) return 1;
    block.Take();  // the clipboard owns it now
    return 0;
}

}  // namespace lm
