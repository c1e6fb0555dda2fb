/*
 * Forwards each WindowRef call to the Win32 function for the stored handle, and reads a control's
 * text for ControlRef. The handle is borrowed, so nothing here closes it.
 */
#include "shell/window_ref.h"

#include <new>

#include "support/scoped_handle.h"

namespace lm {

void WindowRef::SetText(const char* text) {
    SetWindowTextA(window_, text);
}

void WindowRef::SetItemText(int id, const char* text) {
    SetDlgItemTextA(window_, id, text);
}

// The 1 asks for a redraw at once. The control does not own the font, which must outlive its use
// there.
void WindowRef::SetItemFont(int id, HFONT font) {
    SendDlgItemMessageA(window_, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
}

int WindowRef::ShowMessage(const char* text, UINT type) {
    int n = GetWindowTextLengthA(window_);
    if (n < 0) n = 0;
    HeapBuffer caption;
    char none[1] = {'\0'};
    char* title = none;
    // Without memory for the caption the box still shows, with none.
    if (caption.Allocate(static_cast<std::size_t>(n) + 2, true) == 0) {
        title = caption.Data();
        GetWindowTextA(window_, title, n + 1);
    }
    return MessageBoxA(window_, text, title, type);
}

void WindowRef::ItemRect(int id, LONG* left, LONG* top, LONG* right, LONG* bottom) {
    RECT r = {};
    GetWindowRect(GetDlgItem(window_, id), &r);
    if (left != nullptr) *left = r.left;
    if (top != nullptr) *top = r.top;
    if (right != nullptr) *right = r.right;
    if (bottom != nullptr) *bottom = r.bottom;
}

// A window larger than the screen in either direction stays where it is. On a 1920-pixel-wide
// screen, a window 800 wide gets x = 560.
int WindowRef::CenterOn() {
    HWND desktop = GetDesktopWindow();
    RECT own = {};
    RECT area = {};
    GetWindowRect(window_, &own);
    GetClientRect(desktop, &area);
    LONG width = own.right - own.left;
    LONG height = own.bottom - own.top;
    LONG x = (area.right - width) / 2;
    LONG y = (area.bottom - height) / 2;
    if (x < 0 || y < 0) return 1;
    MoveWindow(window_, x, y, width, height, TRUE);
    return 0;
}

void WindowRef::SetIcon(WPARAM which, HICON icon) {
    SendMessageA(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

HWND WindowRef::Item(int id) {
    return GetDlgItem(window_, id);
}

// Any state but unchecked counts, the indeterminate state of a three-state box included.
bool WindowRef::IsItemChecked(int id) {
    return SendDlgItemMessageA(window_, id, BM_GETCHECK, 0, 0) != 0;
}

bool ControlRef::Text(std::string* text) {
    int n = GetTextLength();
    std::string read;
    try {
        // The extra byte is for the NUL: 5 bytes of text need a buffer of 6.
        read.resize(n > 0 ? static_cast<std::size_t>(n) + 1 : 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    n = GetText(&read[0], static_cast<int>(read.size()));
    // The length query may overestimate, so the count actually copied sets the final size and
    // drops the NUL.
    read.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    text->swap(read);
    return true;
}

}  // namespace lm
