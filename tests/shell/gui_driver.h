// Driving the program's real dialogs from a second thread (or a second
// process), as a user would: find windows, type, tick, press, read.
// Only this process's windows are matched (or the given process's), since
// another program may show the same titles.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace lm::test {

constexpr int kWaitMs = 15000;

// Polls until done() holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kWaitMs);

// A visible top-level dialog of process pid (0: this process) with that
// title and owner (any owner when owner is INVALID_HANDLE_VALUE); null after
// the timeout.
HWND WaitForDialog(const std::string& title, HWND owner, DWORD pid = 0, int timeoutMs = kWaitMs);
// The same, matched by a predicate; the first match.
HWND WaitForWindow(const std::function<bool(HWND)>& match, DWORD pid = 0, int timeoutMs = kWaitMs);
// Every top-level window of the process that the predicate accepts.
bool AnyWindow(const std::function<bool(HWND)>& match, DWORD pid = 0);

std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);
std::string ClassOf(HWND window);
HWND OwnerOf(HWND window);

// A button press as the dialog manager delivers it; does not wait.
void Press(HWND dialog, int id);
void SetItemText(HWND dialog, int id, const std::string& text);
void SetChecked(HWND dialog, int id, bool checked);
// A key press posted to a control, through the dialog's own message loop.
void PostKey(HWND control, UINT key);

// The icon a message box shows (the icon of its SS_ICON static control);
// null when it shows none.
HICON MessageIcon(HWND box);

// The clipboard's CF_TEXT, or "<none>".
std::string ClipboardText();
// The clipboard's CF_UNICODETEXT, in the system code page, or "<none>".
std::string ClipboardUnicodeText();
void SetClipboardText(const std::string& text);

// Dismisses whatever dialogs of this process are still open, newest first.
void CloseAllDialogs();

}  // namespace lm::test
