// Views of one window or control, with the thin operations the dialogs use.
// Releasing a view never destroys the window.
#pragma once

#include <windows.h>

#include <string>

namespace lm {

class WindowRef {
  public:
    explicit WindowRef(HWND window = nullptr) : window_(window) {}

    void Attach(HWND window) { window_ = window; }
    HWND Handle() const { return window_; }

    void SetText(const char* text);
    void SetItemText(int id, const char* text);
    void SetItemFont(int id, HFONT font);
    // A message box owned by the window, captioned with its title.
    int ShowMessage(const char* text, UINT type);
    // Fills each output given from the control's window rectangle (screen).
    void ItemRect(int id, LONG* left, LONG* top, LONG* right, LONG* bottom);
    // Centres the window on the screen: 0, or 1 when it was not moved.
    int CenterOn();
    void SetIcon(WPARAM which, HICON icon);
    HWND Item(int id);
    bool IsItemChecked(int id);

  private:
    HWND window_;
};

// A view of one control's text.
class ControlRef {
  public:
    explicit ControlRef(HWND control) : control_(control) {}
    int GetTextLength() { return GetWindowTextLengthA(control_); }
    // At most size - 1 bytes and a NUL.
    int GetText(char* buffer, int size) { return GetWindowTextA(control_, buffer, size); }
    // The whole text into *text: false, and *text untouched, when there is
    // no memory for it.
    bool Text(std::string* text);

  private:
    HWND control_;
};

}  // namespace lm
