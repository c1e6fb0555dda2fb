#include "shell/results_window.h"

#include <string>

#include "engine/formatters.h"
#include "resources/resource_ids.h"
#include "shell/clipboard.h"
#include "support/owned_text.h"
#include "support/text.h"

namespace lm {

ResultsWindow::ResultsWindow() : report_(kEmptyText), missing_(kEmptyText) {}

ResultsWindow::~ResultsWindow() {
    font_.Reset();
    report_ = kEmptyText;
    missing_ = kEmptyText;
    window_ = nullptr;
    view_.Attach(nullptr);
}

INT_PTR ResultsWindow::Run(HINSTANCE instance, HWND owner, int templateId, const char* report,
                           const char* missing) {
    report_ = report;
    missing_ = missing;
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(templateId), owner, ResultsDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void ResultsWindow::OnInitDialog(HWND window) {
    window_ = window;
    view_.Attach(window);
    font_.Reset(CreateFontA(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_STRING_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, "FixedSys"));
    view_.CenterOn();
    Layout();
    if (font_.IsValid()) view_.SetItemFont(IDC_RESULT_TEXT, font_.Get());
    std::string shown = report_;
    if (missing_[0] != '\0') shown.append(kMissingHeading).append(missing_);
    view_.SetItemText(IDC_RESULT_TEXT, shown.c_str());
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    MessageBeep(MB_ICONINFORMATION);
}

void ResultsWindow::Layout() {
    RECT client = {};
    GetClientRect(window_, &client);
    LONG top = 0;
    LONG bottom = 0;
    view_.ItemRect(IDCANCEL, nullptr, &top, nullptr, &bottom);
    LONG row = bottom - top;
    LONG height = client.bottom - row;
    MoveWindow(view_.Item(IDC_RESULT_TEXT), 0, row, client.right, height < 0 ? 0 : height, TRUE);
}

int ResultsWindow::CopyToClipboard() {
    ControlRef text(view_.Item(IDC_RESULT_TEXT));
    ClipboardGuard clipboard;
    int n = text.GetTextLength();
    if (n < 0) return 1;
    HeapBuffer buffer;
    if (buffer.Allocate(static_cast<std::size_t>(n) + 2, true) != 0) return 1;
    text.GetText(buffer.Data(), n + 2);
    if (clipboard.Open(window_) != 0) return 1;
    clipboard.PutText(buffer.Data());
    clipboard.Close();
    return 0;
}

INT_PTR CALLBACK ResultsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ResultsWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self != nullptr) self->window_ = window;
    switch (message) {
        case WM_SIZE:
            if (self != nullptr) self->Layout();
            return TRUE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return TRUE;
        case WM_INITDIALOG:
            reinterpret_cast<ResultsWindow*>(lParam)->OnInitDialog(window);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDCANCEL:
                    PostMessageA(window, WM_CLOSE, 0, 0);
                    return TRUE;
                case IDC_COPY:
                    if (self != nullptr) self->CopyToClipboard();
                    return TRUE;
                default:
                    return FALSE;
            }
        default:
            return FALSE;
    }
}

}  // namespace lm
