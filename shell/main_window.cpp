#include "shell/main_window.h"

#include <cstring>
#include <string>

#include "engine/count.h"
#include "engine/formatters.h"
#include "resources/resource_ids.h"
#include "shell/app_state.h"
#include "shell/results_window.h"
#include "shell/wait_cursor.h"
#include "shell/window_ref.h"
#include "support/text.h"

namespace lm {

const char kAppTitle[] = "ラインメジャー";
const char kAboutVersion[] = "Version 1.3";

namespace {

// The check boxes in the order they are read, and their bits.
constexpr struct {
    int id;
    ScanFlags bit;
} kExclusionBoxes[] = {
    {IDC_EXCLUDE_COMMENTS, EXCLUDE_COMMENTS},
    {IDC_EXCLUDE_HEADER, EXCLUDE_HEADER},
    {IDC_EXCLUDE_RESOURCE, EXCLUDE_RESOURCE},
    {IDC_EXCLUDE_DEF, EXCLUDE_DEF},
};

INT_PTR OnMainCommand(HWND window, WORD id) {
    switch (id) {
        case IDCANCEL:
            PostMessageA(window, WM_CLOSE, 0, 0);
            return TRUE;
        case IDC_BROWSE:
            if (App().chooser.ChooseFile(kSourceFilter, nullptr) == 1) {
                SetDlgItemTextA(window, IDC_NAME, App().chooser.File());
            }
            return TRUE;
        case IDC_START:
            CountCommand();
            return TRUE;
        case IDC_ABOUT:
            DialogBoxParamA(App().instance, MAKEINTRESOURCEA(IDD_ABOUT), window, AboutDialogProc,
                            0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

int RunApplication(HINSTANCE instance) {
    App().instance = instance;
    App().icon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_APP));
    DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_MAIN), nullptr, MainDialogProc, 0);
    return 1;
}

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    App().mainWindow = window;
    switch (message) {
        case WM_INITDIALOG:
            InitMainWindow(window);
            App().chooser.SetOwner(window);
            return TRUE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return TRUE;
        case WM_COMMAND:
            return OnMainCommand(window, LOWORD(wParam));
        default:
            return FALSE;
    }
}

int InitMainWindow(HWND window) {
    WindowRef main(window);
    main.SetText(kAppTitle);
    main.CenterOn();
    main.SetIcon(ICON_SMALL, App().icon);
    main.SetIcon(ICON_BIG, App().icon);
    return 0;
}

INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    WindowRef about(window);
    switch (message) {
        case WM_INITDIALOG:
            about.SetItemText(IDC_ABOUT_TITLE, kAppTitle);
            about.SetItemText(IDC_ABOUT_VERSION, kAboutVersion);
            about.CenterOn();
            MessageBeep(MB_ICONINFORMATION);
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) return FALSE;
            about.EndModal(0);
            return TRUE;
        default:
            return FALSE;
    }
}

int ReadInputs() {
    WindowRef main(App().mainWindow);
    std::memset(App().path, 0, sizeof App().path);
    App().flags = 0;
    // One byte more than a path holds: a longer name is refused, never cut.
    char name[kPathBufferSize + 1] = {};
    main.GetItemText(IDC_NAME, name, sizeof name);
    if (name[0] == '\0' || TextLength(name) > kMaxPathLength) {
        main.ShowMessage(LoadResourceText(IDS_BAD_NAME), MB_OK);
        return 1;
    }
    CopyText(App().path, name);
    for (const auto& box : kExclusionBoxes) {
        if (main.IsItemChecked(box.id)) App().flags |= box.bit;
    }
    return 0;
}

int CountCommand() {
    WaitCursor cursor;
    ResultsWindow results;
    WindowRef main(App().mainWindow);

    cursor.Show(32514);  // IDC_WAIT
    if (ReadInputs() != 0) return 1;
    CountRequest request;
    request.path = App().path;
    request.flags = App().flags;
    CountResult result;
    if (RunCount(request, result) != CountOutcome::kOk) {
        main.ShowMessage(LoadResourceText(IDS_COUNT_FAILED), MB_OK);
        return 1;
    }
    std::string report = FormatReport(result);
    std::string missing = FormatMissing(result);
    results.Run(App().instance, App().mainWindow, IDD_RESULTS, report.c_str(), missing.c_str());
    return 0;
}

}  // namespace lm
