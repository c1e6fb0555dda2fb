#include "shell/results_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <new>

#include "engine/report/formatters.h"
#include "engine/report/formatters_diff.h"
#include "resources/resource_ids.h"
#include "shell/clipboard.h"

namespace lm {

namespace {

const char kCopiedLabel[] = "コピーしました";
// How long a copy button says that it copied.
constexpr UINT kCopiedMs = 1500;
// The report's face: fixed pitch, so that its tab-aligned lines line up, and
// scalable, so that it follows the dialog's size at every DPI.
const char kTextFace[] = "ＭＳ ゴシック";

// A font like the dialog's (its point size at the window's DPI, as the
// dialog manager made it) in the report's face.
HFONT MakeTextFont(HWND dialog) {
    LOGFONTA like = {};
    auto dialogFont = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    if (dialogFont == nullptr || GetObjectA(dialogFont, sizeof like, &like) == 0) return nullptr;
    LOGFONTA font = {};
    font.lfHeight = like.lfHeight;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    lstrcpynA(font.lfFaceName, kTextFace, LF_FACESIZE);
    return CreateFontIndirectA(&font);
}

}  // namespace

INT_PTR ResultsWindow::Run(HINSTANCE instance, HWND owner, HICON icon, const CountResult& result,
                           const std::string& chosen) {
    icon_ = icon;
    result_ = &result;
    chosen_ = chosen;
    // The list and the tabs are common controls 6's, as the manifest names.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_RESULTS), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR ResultsWindow::Run(HINSTANCE instance, HWND owner, HICON icon, const DiffResult& diff,
                           const std::string& chosen) {
    icon_ = icon;
    diff_ = &diff;
    result_ = &diff.newSide;
    chosen_ = chosen;
    // The list and the tabs are common controls 6's, as the manifest names.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    return DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_RESULTS), owner, DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ResultsWindow::DialogProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, lParam);
    // Null for the messages before WM_INITDIALOG (WM_GETMINMAXINFO among them).
    auto* self = reinterpret_cast<ResultsWindow*>(GetWindowLongPtrA(window, DWLP_USER));
    if (self == nullptr) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            return self->OnInitDialog(window);
        case WM_SIZE:
            self->Layout();
            return TRUE;
        case WM_GETMINMAXINFO:
            return self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        case WM_TIMER:
            return self->OnTimer(wParam);
        case WM_CLOSE:
            EndDialog(window, 0);
            return TRUE;
        case WM_COMMAND:
            return self->OnCommand(LOWORD(wParam));
        case WM_NOTIFY:
            return self->list_.OnNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
        default:
            return FALSE;
    }
}

INT_PTR ResultsWindow::OnInitDialog(HWND window) {
    window_ = window;
    view_.Attach(window);
    view_.SetIcon(ICON_SMALL, icon_);
    view_.SetIcon(ICON_BIG, icon_);
    ControlRef(view_.Item(IDC_COPY)).Text(&copyLabel_);
    ControlRef(view_.Item(IDC_COPY_FILES)).Text(&copyFilesLabel_);
    font_.Reset(MakeTextFont(window));
    if (font_.IsValid()) view_.SetItemFont(IDC_RESULT_TEXT, font_.Get());
    resolves_ = resolver_.Init(chosen_.c_str());
    if (list_.Attach(view_.Item(IDC_RESULT_VIEWS), view_.Item(IDC_RESULT_LIST), *result_, diff_)) {
        list_.SetOnOpen(OnOpen, this);
    }
    std::string shown = diff_ != nullptr ? FormatDiffShownText(*diff_) : FormatShownText(*result_);
    MeasureText(shown);
    FitWidthToText(shown, list_.ContentWidth() + GetSystemMetrics(SM_CXVSCROLL) +
                              4 * GetSystemMetrics(SM_CXEDGE));
    view_.CenterOn();
    Layout();
    view_.SetItemText(IDC_RESULT_TEXT, shown.c_str());
    MessageBeep(MB_ICONINFORMATION);
    return TRUE;
}

INT_PTR ResultsWindow::OnCommand(WORD id) {
    switch (id) {
        case IDCANCEL:
            PostMessageA(window_, WM_CLOSE, 0, 0);
            return TRUE;
        case IDC_COPY: {
            std::string text;
            if (ControlRef(view_.Item(IDC_RESULT_TEXT)).Text(&text)) Copy(IDC_COPY, text);
            return TRUE;
        }
        case IDC_COPY_FILES: {
            // The list as it is shown. Without memory for the table the
            // clipboard stays as it was.
            std::string table;
            try {
                table = list_.CopyText();
            } catch (const std::bad_alloc&) {
                return TRUE;
            }
            if (table.empty()) return TRUE;
            Copy(IDC_COPY_FILES, table);
            return TRUE;
        }
        default:
            return FALSE;
    }
}

INT_PTR ResultsWindow::OnTimer(UINT_PTR id) {
    if (id != IDC_COPY && id != IDC_COPY_FILES) return FALSE;
    KillTimer(window_, id);
    const std::string& label = id == IDC_COPY ? copyLabel_ : copyFilesLabel_;
    view_.SetItemText(static_cast<int>(id), label.c_str());
    return TRUE;
}

INT_PTR ResultsWindow::OnGetMinMaxInfo(MINMAXINFO* limits) {
    // Every button in view, and a few lines of text below them.
    RECT buttons = {0, 0, 0, 0};
    for (int id : {IDCANCEL, IDC_COPY, IDC_COPY_FILES}) {
        RECT r;
        if (!GetWindowRect(view_.Item(id), &r)) continue;
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        buttons.right = std::max(buttons.right, r.right);
        buttons.bottom = std::max(buttons.bottom, r.bottom);
    }
    // Rows: the buttons, two of text, the tabs, three of the list.
    RECT frame = {0, 0, buttons.right, buttons.bottom * 7};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE)));
    limits->ptMinTrackSize.x = frame.right - frame.left;
    limits->ptMinTrackSize.y = frame.bottom - frame.top;
    return TRUE;
}

void ResultsWindow::Layout() {
    RECT client = {};
    GetClientRect(window_, &client);
    LONG top = 0;
    LONG bottom = 0;
    view_.ItemRect(IDCANCEL, nullptr, &top, nullptr, &bottom);
    LONG row = bottom - top;
    LONG below = std::max<LONG>(client.bottom - row, 0);
    HWND tabs = view_.Item(IDC_RESULT_VIEWS);
    RECT tab = {};
    LONG tabHeight = row;
    if (SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&tab)) != FALSE) {
        tabHeight = tab.bottom + GetSystemMetrics(SM_CYEDGE);
    }
    // The report keeps its height while the list has as much room or more;
    // then the two share what there is.
    LONG text = std::min(textHeight_, std::max<LONG>(below - tabHeight, 0) / 2);
    LONG listTop = std::min(row + text + tabHeight, client.bottom);
    MoveWindow(view_.Item(IDC_RESULT_TEXT), 0, row, client.right, text, TRUE);
    MoveWindow(tabs, 0, row + text, client.right, listTop - (row + text), TRUE);
    MoveWindow(view_.Item(IDC_RESULT_LIST), 0, listTop, client.right, client.bottom - listTop,
               TRUE);
}

void ResultsWindow::MeasureText(const std::string& text) {
    HWND box = view_.Item(IDC_RESULT_TEXT);
    HDC dc = GetDC(box);
    if (dc == nullptr) return;
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, before);
    ReleaseDC(box, dc);
    LONG lines = 1;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
        ++lines;
    textHeight_ =
        lines * metrics.tmHeight + GetSystemMetrics(SM_CYHSCROLL) + 4 * GetSystemMetrics(SM_CYEDGE);
}

void ResultsWindow::FitWidthToText(const std::string& text, LONG listWidth) {
    HWND box = view_.Item(IDC_RESULT_TEXT);
    HDC dc = GetDC(box);
    if (dc == nullptr) return;
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(box, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        // The edit box's tab stops, every 8 average characters, are those
        // GetTabbedTextExtent takes without a tab list.
        DWORD extent = GetTabbedTextExtentA(dc, text.c_str() + start, static_cast<int>(end - start),
                                            0, nullptr);
        widest = std::max<LONG>(widest, LOWORD(extent));
        start = end + 2;
    }
    SelectObject(dc, before);
    ReleaseDC(box, dc);

    DWORD margins = static_cast<DWORD>(SendMessageA(box, EM_GETMARGINS, 0, 0));
    LONG client = widest + LOWORD(margins) + HIWORD(margins) + GetSystemMetrics(SM_CXVSCROLL) +
                  4 * GetSystemMetrics(SM_CXEDGE);
    client = std::max(client, listWidth);
    RECT now;
    GetClientRect(window_, &now);
    if (client <= now.right) return;
    RECT frame = {0, 0, client, now.bottom};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(window_, GWL_EXSTYLE)));
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    LONG width = std::min(frame.right - frame.left, work.right - work.left);
    RECT own;
    GetWindowRect(window_, &own);
    SetWindowPos(window_, nullptr, 0, 0, width, own.bottom - own.top, SWP_NOMOVE | SWP_NOZORDER);
}

void ResultsWindow::OnOpen(void* self, std::size_t view, std::uint32_t row) {
    auto* window = static_cast<ResultsWindow*>(self);
    const CountResult& r = *window->result_;
    // A diff's pairs come first: a pair shows its new side's file (the old
    // side's names resolve elsewhere); then the new side's views.
    if (window->diff_ != nullptr) {
        if (view == 0) {
            const DiffPair& pair = window->diff_->pairs[row];
            if (pair.newFile < r.files.size()) {
                const FileEntry& e = r.files[pair.newFile];
                window->ShowInFolder(std::string(e.path, e.length));
            }
            return;
        }
        --view;
    }
    // A file row of the file view; a project row of the project view (the
    // chosen file's own row last).
    if (view == 0 && row < r.files.size()) {
        window->ShowInFolder(std::string(r.files[row].path, r.files[row].length));
    } else if (view == 1 && row < r.projects.size()) {
        window->ShowInFolder(r.projects[row].path);
    } else if (view == 1) {
        window->ShowInFolder(window->resolver_.Chosen());
    }
}

void ResultsWindow::ShowInFolder(const std::string& listed) {
    std::string path;
    if (resolves_) resolver_.Resolve(listed.c_str(), path);
    // A file that is not there has no folder to show it in.
    if (path.empty() || GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        MessageBeep(MB_ICONWARNING);
        return;
    }
    std::string arguments = "/select,\"" + path + "\"";
    ShellExecuteA(window_, "open", "explorer.exe", arguments.c_str(), nullptr, SW_SHOWNORMAL);
}

int ResultsWindow::Copy(int buttonId, const std::string& text) {
    ClipboardGuard clipboard;
    if (clipboard.Open(window_) != 0) return 1;
    int failed = clipboard.PutText(text.c_str());
    clipboard.Close();
    if (failed != 0) return 1;
    view_.SetItemText(buttonId, kCopiedLabel);
    SetTimer(window_, static_cast<UINT_PTR>(buttonId), kCopiedMs, nullptr);
    return 0;
}

}  // namespace lm
