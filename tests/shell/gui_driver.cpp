/*
 * Finds and drives windows from outside their own thread. The searches all go through Find, which
 * lists the visible top-level windows of one process, and the waits all poll through WaitUntil.
 * Presses and keys are posted and return at once, while texts and check marks are sent and return
 * once the control has handled them. The clipboard functions open the clipboard, retrying while
 * another program holds it, and close it before they return.
 */
#include "tests/shell/gui_driver.h"

#include <vector>

namespace lm::test {
namespace {

struct Search {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    std::vector<HWND> found;
};

// Collects into the Search passed as context; returning TRUE keeps the enumeration going, so every
// match is gathered, not just the first.
BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* s = reinterpret_cast<Search*>(context);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == s->pid && IsWindowVisible(window) && (*s->match)(window)) s->found.push_back(window);
    return TRUE;
}

std::vector<HWND> Find(const std::function<bool(HWND)>& match, DWORD pid) {
    // Keeping only the address of match is enough, because EnumWindows returns after the last call
    // to Visit.
    Search s = {pid != 0 ? pid : GetCurrentProcessId(), &match, {}};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        // Tested before the clock, so done runs at least once even with a timeout of 0.
        if (done()) return true;
        // The unsigned subtraction survives the tick count's wrap: from 0xFFFFFFF0 to 0x10 gives
        // 32 ms.
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        Sleep(20);
    }
}

HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD pid, int timeoutMs) {
    HWND hit = nullptr;
    WaitUntil(
        [&] {
            std::vector<HWND> found = Find(match, pid);
            if (!found.empty()) hit = found.front();
            return hit != nullptr;
        },
        timeoutMs);
    return hit;
}

bool AnyWindow(const std::function<bool(HWND)>& match, DWORD pid) {
    return !Find(match, pid).empty();
}

HWND WaitForDialog(const std::string& title, HWND owner, DWORD pid, int timeoutMs) {
    return WaitForWindow(
        [&](HWND w) {
            // A null owner matches only a dialog that has no owner; it does not mean any owner.
            return ClassOf(w) == "#32770" && Text(w) == title &&
                   (owner == INVALID_HANDLE_VALUE || OwnerOf(w) == owner);
        },
        pid, timeoutMs);
}

std::string Text(HWND window) {
    char buffer[70000];
    // Text beyond 69999 bytes is cut, and a failure gives an empty string. For a control of
    // another process this call does not fetch the text, only captions of top-level windows.
    int n = GetWindowTextA(window, buffer, sizeof buffer);
    return std::string(buffer, n > 0 ? n : 0);
}

std::string ItemText(HWND dialog, int id) {
    return Text(GetDlgItem(dialog, id));
}

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

HWND OwnerOf(HWND window) {
    return GetWindow(window, GW_OWNER);
}

void Press(HWND dialog, int id) {
    // Posted, because a sent press that opens a modal dialog would block the caller until that
    // dialog closed.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void SetItemText(HWND dialog, int id, const std::string& text) {
    SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void SetChecked(HWND dialog, int id, bool checked) {
    SendMessageA(GetDlgItem(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void PostKey(HWND control, UINT key) {
    PostMessageA(control, WM_KEYDOWN, key, 1);
    // The repeat count is 1, and bits 30 and 31 mark a key that was down and is now released.
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

HICON MessageIcon(HWND box) {
    // Windows gives the icon the id 0x14, Wine stc1: found by its style.
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        // The static type is a value in the low style bits, not a flag, so it is masked out and
        // compared whole.
        if (ClassOf(child) == "Static" && (style & SS_TYPEMASK) == SS_ICON &&
            (style & WS_VISIBLE) != 0)
            return reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
    }
    return nullptr;
}

std::string ClipboardText() {
    std::string text = "<none>";
    if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 5000)) return "<busy>";
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data != nullptr) {
        const char* bytes = static_cast<const char*>(GlobalLock(data));
        // Copied while the block is locked: the clipboard owns the handle, which is neither freed
        // here nor used after CloseClipboard.
        if (bytes != nullptr) text = bytes;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::string ClipboardUnicodeText() {
    std::string text = "<none>";
    if (!WaitUntil([] { return OpenClipboard(nullptr) != FALSE; }, 5000)) return "<busy>";
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data != nullptr) {
        const wchar_t* wide = static_cast<const wchar_t*>(GlobalLock(data));
        if (wide != nullptr) {
            // The length -1 makes n count the closing NUL: "abc" gives 4.
            int n = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            std::string bytes(n > 0 ? n : 1, '\0');
            WideCharToMultiByte(CP_ACP, 0, wide, -1, &bytes[0], n, nullptr, nullptr);
            // Going through c_str drops that NUL, so "abc" ends up 3 long; a failed conversion
            // leaves an empty string.
            text = bytes.c_str();
        }
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::string& text) {
    // An owner window: without one the clipboard takes no data.
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // Another program may hold the clipboard for a moment.
    if (!WaitUntil([&] { return OpenClipboard(owner) != FALSE; }, 5000)) {
        // Gives up without telling the caller; the clipboard keeps what it held.
        DestroyWindow(owner);
        return;
    }
    EmptyClipboard();
    // SetClipboardData needs a movable block, and CF_TEXT needs the closing NUL, hence the extra
    // byte.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block != nullptr) {
        char* bytes = static_cast<char*>(GlobalLock(block));
        memcpy(bytes, text.c_str(), text.size() + 1);
        GlobalUnlock(block);
        // On success the system owns the block, so it is freed here only when the call fails.
        if (SetClipboardData(CF_TEXT, block) == nullptr) GlobalFree(block);
    }
    CloseClipboard();
    DestroyWindow(owner);
}

void CloseAllDialogs() {
    // Each round searches again, so dialogs that survived or have just opened are asked once more.
    // After 20 rounds, about 4 s, it returns even if some remain.
    for (int round = 0; round < 20; ++round) {
        std::vector<HWND> open = Find([](HWND w) { return ClassOf(w) == "#32770"; }, 0);
        if (open.empty()) return;
        for (HWND w : open) {
            // Owned windows first: a dialog whose owner is still open waits.
            PostMessageA(w, WM_COMMAND, IDCANCEL, 0);
            PostMessageA(w, WM_CLOSE, 0, 0);
        }
        Sleep(200);
    }
}

}  // namespace lm::test
