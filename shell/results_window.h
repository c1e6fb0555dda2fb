// The results window: the report, and the files that could not be counted,
// in a read-only text box below a row of buttons, and under it a list of
// every file or every project (chosen by a tab). The buttons copy the report
// or the list as shown to the clipboard; a double-click on a row opens its
// folder in Explorer with the file selected.
#pragma once

#include <windows.h>

#include <string>

#include "engine/count_result.h"
#include "engine/diff/diff_result.h"
#include "shell/result_list.h"
#include "shell/win_handles.h"
#include "shell/window_ref.h"
#include "support/resolve_path.h"

namespace lm {

class ResultsWindow {
  public:
    ResultsWindow() = default;
    ResultsWindow(const ResultsWindow&) = delete;
    ResultsWindow& operator=(const ResultsWindow&) = delete;

    // Shows the window modally; returns when it has been closed. The result
    // stays the caller's and must outlive the call; chosen is the name that
    // was counted, as the count took it (its listed names resolve against
    // its directory).
    INT_PTR Run(HINSTANCE instance, HWND owner, HICON icon, const CountResult& result,
                const std::string& chosen);
    // The same for a diff count (chosen: the new side's name): its report,
    // the new side's files in the list, and its table of pairs to copy.
    INT_PTR Run(HINSTANCE instance, HWND owner, HICON icon, const DiffResult& diff,
                const std::string& chosen);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void OnOpen(void* self, std::size_t view, std::uint32_t row);

    INT_PTR OnInitDialog(HWND window);
    INT_PTR OnCommand(WORD id);
    INT_PTR OnTimer(UINT_PTR id);
    INT_PTR OnGetMinMaxInfo(MINMAXINFO* limits);

    // Places the text box below the button row, the tabs below it and the
    // list in the rest of the client area.
    void Layout();
    // The text box's height for every line of the report.
    void MeasureText(const std::string& text);
    // Widens the window to the text's longest line and to the list's
    // columns (listWidth, the client width they take), within the work area.
    void FitWidthToText(const std::string& text, LONG listWidth);
    // Puts text on the clipboard; the button says so for a moment. 0 when
    // the text was placed, 1 when the clipboard was left as it was.
    int Copy(int buttonId, const std::string& text);
    // Opens Explorer on the folder of a listed name, the file selected.
    void ShowInFolder(const std::string& listed);

    HWND window_ = nullptr;
    WindowRef view_;
    HICON icon_ = nullptr;
    ScopedFont font_;
    const CountResult* result_ = nullptr;
    const DiffResult* diff_ = nullptr;  // besides result_ (its new side) for a diff count
    std::string chosen_;
    PathResolver resolver_;
    bool resolves_ = false;
    ResultList list_;
    LONG textHeight_ = 0;
    std::string copyLabel_;       // the two copy buttons' own texts
    std::string copyFilesLabel_;  // (they say 「コピーしました」 for a moment)
};

}  // namespace lm
