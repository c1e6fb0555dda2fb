// The results window: the report, and the files that could not be counted,
// in a read-only text box that fills the window below a row of buttons; the
// buttons copy the report or the per-file table to the clipboard.
#pragma once

#include <windows.h>

#include <string>

#include "engine/count_result.h"
#include "engine/diff/diff_result.h"
#include "shell/win_handles.h"
#include "shell/window_ref.h"

namespace lm {

class ResultsWindow {
  public:
    ResultsWindow() = default;
    ResultsWindow(const ResultsWindow&) = delete;
    ResultsWindow& operator=(const ResultsWindow&) = delete;

    // Shows the window modally; returns when it has been closed. The result
    // stays the caller's and must outlive the call.
    INT_PTR Run(HINSTANCE instance, HWND owner, HICON icon, const CountResult& result);
    // The same for a diff count: its report, and its table of pairs to copy.
    INT_PTR Run(HINSTANCE instance, HWND owner, HICON icon, const DiffResult& diff);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    INT_PTR OnInitDialog(HWND window);
    INT_PTR OnCommand(WORD id);
    INT_PTR OnTimer(UINT_PTR id);
    INT_PTR OnGetMinMaxInfo(MINMAXINFO* limits);

    // Places the text box below the button row, filling the client area.
    void Layout();
    // Widens the window to the text's longest line, within the work area.
    void FitWidthToText(const std::string& text);
    // Puts text on the clipboard; the button says so for a moment. 0 when
    // the text was placed, 1 when the clipboard was left as it was.
    int Copy(int buttonId, const std::string& text);

    HWND window_ = nullptr;
    WindowRef view_;
    HICON icon_ = nullptr;
    ScopedFont font_;
    const CountResult* result_ = nullptr;
    const DiffResult* diff_ = nullptr;  // set instead of result_ for a diff count
    std::string copyLabel_;             // the two copy buttons' own texts
    std::string copyFilesLabel_;        // (they say 「コピーしました」 for a moment)
};

}  // namespace lm
