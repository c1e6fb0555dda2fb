// The results window: the report, and the files that could not be counted,
// in a read-only text box that fills the window below two buttons.
#pragma once

#include <windows.h>

#include "shell/win_handles.h"
#include "shell/window_ref.h"

namespace lm {

class ResultsWindow {
  public:
    ResultsWindow();
    virtual ~ResultsWindow();
    ResultsWindow(const ResultsWindow&) = delete;
    ResultsWindow& operator=(const ResultsWindow&) = delete;

    // Shows the window modally; returns when it has been closed. The texts
    // stay the caller's and must outlive the call.
    INT_PTR Run(HINSTANCE instance, HWND owner, int templateId, const char* report,
                const char* missing);

    // Places the text box below the button row, filling the client area.
    void Layout();
    // Copies the text box's text to the clipboard: 0 once the clipboard was
    // opened, 1 when it gave up before.
    int CopyToClipboard();

  private:
    friend INT_PTR CALLBACK ResultsDialogProc(HWND, UINT, WPARAM, LPARAM);
    void OnInitDialog(HWND window);

    WindowRef view_;
    HWND window_ = nullptr;
    ScopedFont font_;
    const char* report_;
    const char* missing_;
};

INT_PTR CALLBACK ResultsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace lm
