#include "shell/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

#include "engine/count.h"
#include "engine/typed_name.h"
#include "resources/resource_ids.h"
#include "shell/count_worker.h"
#include "shell/file_chooser.h"
#include "shell/folder_chooser.h"
#include "shell/resource_text.h"
#include "shell/results_window.h"
#include "shell/win_handles.h"
#include "shell/window_ref.h"

namespace lm {

const char kAppTitle[] = "ラインメジャー";
const char kAboutVersion[] = "Version 1.3";
const char kStopLabel[] = "中止";

namespace {

// Posted by the count's thread when the count has ended.
constexpr UINT kCountDone = WM_APP + 1;
// The title shows the count's progress; ten updates a second read as smooth
// and cost nothing beside the count.
constexpr UINT_PTR kProgressTimer = 1;
constexpr UINT kProgressPeriodMs = 100;

// The check boxes in the order they are read, and their bits.
constexpr struct {
    int id;
    ScanFlags bit;
} kExclusionBoxes[] = {
    {IDC_EXCLUDE_COMMENTS, kExcludeComments}, {IDC_EXCLUDE_HEADER, kExcludeHeader},
    {IDC_EXCLUDE_RESOURCE, kExcludeResource}, {IDC_EXCLUDE_DEF, kExcludeDef},
    {IDC_EXCLUDE_BLANK, kExcludeBlank},       {IDC_EXCLUDE_GENERATED, kExcludeGenerated},
};

// What a count disables while it runs: everything but 終了 and 計測開始, which
// reads 「中止」 meanwhile.
constexpr int kInputs[] = {
    IDC_NAME,
    IDC_BROWSE,
    IDC_BASELINE,
    IDC_BASELINE_BROWSE,
    IDC_EXCLUDE_COMMENTS,
    IDC_EXCLUDE_RESOURCE,
    IDC_EXCLUDE_HEADER,
    IDC_EXCLUDE_DEF,
    IDC_EXCLUDE_BLANK,
    IDC_EXCLUDE_GENERATED,
    IDC_IGNORE_BLANKS,
    IDC_ABOUT,
};

// A string-table pattern with each "%s" replaced by the next of the values.
// (No printf: a name may hold a "%".)
std::string FillIn(const std::string& pattern, const std::string& first,
                   const std::string& second = std::string()) {
    std::string out;
    const std::string* values[] = {&first, &second};
    std::size_t used = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && used < 2) {
            out += *values[used++];
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Drops the keyboard and mouse input queued for this thread, so that keys
// pressed while a count ran do not act on the window that shows its end.
void DiscardQueuedInput() {
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
    }
    while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
}

INT_PTR OnAboutInit(HWND window) {
    WindowRef about(window);
    about.SetItemText(IDC_ABOUT_TITLE, kAppTitle);
    about.SetItemText(IDC_ABOUT_VERSION, kAboutVersion);
    about.CenterOn();
    MessageBeep(MB_ICONINFORMATION);
    return TRUE;
}

INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return OnAboutInit(window);
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) return FALSE;
            EndDialog(window, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

class MainWindow {
  public:
    explicit MainWindow(HINSTANCE instance) : instance_(instance) {}

    // Creates the window and runs its message loop until it is destroyed.
    void Run(const char* commandLine);

  private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Takes the keys the dialog manager would act on wrongly during a count;
    // true when the message was used.
    bool PreTranslate(const MSG& message);
    // 計測開始 counts; during a count the same button, reading 「中止」, stops it.
    void StartOrStop();

    INT_PTR OnInitDialog(HWND window);
    INT_PTR OnCommand(WORD id);
    INT_PTR OnClose();
    INT_PTR OnTimer(UINT_PTR id);
    INT_PTR OnSetCursor(HWND under);
    INT_PTR OnCountDone();
    INT_PTR OnDropFiles(HDROP drop);

    void StartCount();
    // The menu of a "..." button, then the file or folder dialog chosen in it;
    // a confirmed choice fills the box.
    void Browse(int button, int box);
    // Ends the program when 終了 or the close box asked for it meanwhile.
    void EndIfQuitting();
    void EnableInputs(bool enable);
    void ShowProgress();
    void ShowOutcome(CountOutcome outcome);
    // The two-line message of a count that did not take place.
    std::string FailureText(CountOutcome outcome);
    ScanFlags ReadFlags();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
    FileChooser chooser_;
    CountWorker worker_;
    std::string counted_;     // the name being counted
    std::string baseline_;    // 比較元 of a diff count, or empty
    std::string title_;       // the title shown last
    std::string startLabel_;  // 計測開始's own text, back after a count
    bool quitPending_ =
        false;  // 終了 or the close box acted while a count ran or a dialog was open
};

void MainWindow::Run(const char* commandLine) {
    // Loads common controls 6 as the manifest names it, for the visual styles.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    icon_ = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_APP));
    HWND window = CreateDialogParamA(instance_, MAKEINTRESOURCEA(IDD_MAIN), nullptr, DialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (window == nullptr) return;
    // A file named on the command line waits in the name box for 計測開始.
    if (commandLine != nullptr) {
        SetDlgItemTextA(window, IDC_NAME, TypedName(commandLine).c_str());
    }
    ShowWindow(window, SW_SHOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (PreTranslate(message)) continue;
        if (IsWindow(window_) && IsDialogMessageA(window_, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool MainWindow::PreTranslate(const MSG& message) {
    // Escape during a count stops the count only; at other times the dialog
    // manager turns it into 終了.
    if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE || !worker_.Running())
        return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    worker_.Cancel();
    return true;
}

INT_PTR CALLBACK MainWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, lParam);
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrA(window, DWLP_USER));
    if (self == nullptr) return FALSE;
    switch (message) {
        case WM_INITDIALOG:
            return self->OnInitDialog(window);
        case WM_COMMAND:
            return self->OnCommand(LOWORD(wParam));
        case WM_CLOSE:
            return self->OnClose();
        case WM_DESTROY:
            PostQuitMessage(0);
            return TRUE;
        case WM_TIMER:
            return self->OnTimer(wParam);
        case WM_SETCURSOR:
            return self->OnSetCursor(reinterpret_cast<HWND>(wParam));
        case kCountDone:
            return self->OnCountDone();
        case WM_DROPFILES:
            return self->OnDropFiles(reinterpret_cast<HDROP>(wParam));
        default:
            return FALSE;
    }
}

INT_PTR MainWindow::OnInitDialog(HWND window) {
    window_ = window;
    chooser_.SetOwner(window);
    WindowRef main(window);
    main.SetText(kAppTitle);
    main.CenterOn();
    main.SetIcon(ICON_SMALL, icon_);
    main.SetIcon(ICON_BIG, icon_);
    ControlRef(main.Item(IDC_START)).Text(&startLabel_);
    // Enter in the name box or on a check box counts. (Enter reaches the
    // dialog as its default id; IDOK is taken the same way for the dialog
    // managers that send it.)
    SendMessageA(window, DM_SETDEFID, IDC_START, 0);
    // A file dropped anywhere on the window fills the name box.
    DragAcceptFiles(window, TRUE);
    return TRUE;
}

INT_PTR MainWindow::OnDropFiles(HDROP drop) {
    ScopedDrop owned(drop);
    // The name box is closed to input while a count runs.
    if (worker_.Running()) return TRUE;
    // Of several files, the first; onto the 比較元 box it fills that box,
    // anywhere else the name box.
    char name[MAX_PATH] = {};
    if (DragQueryFileA(owned.Get(), 0, name, sizeof name) == 0) return TRUE;
    POINT at = {};
    int box = IDC_NAME;
    if (DragQueryPoint(owned.Get(), &at)) {
        HWND under = ChildWindowFromPointEx(window_, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (under == GetDlgItem(window_, IDC_BASELINE)) box = IDC_BASELINE;
    }
    SetDlgItemTextA(window_, box, name);
    return TRUE;
}

INT_PTR MainWindow::OnCommand(WORD id) {
    switch (id) {
        case IDCANCEL:
            PostMessageA(window_, WM_CLOSE, 0, 0);
            return TRUE;
        case IDC_BROWSE:
            Browse(IDC_BROWSE, IDC_NAME);
            EndIfQuitting();
            return TRUE;
        case IDC_BASELINE_BROWSE:
            Browse(IDC_BASELINE_BROWSE, IDC_BASELINE);
            EndIfQuitting();
            return TRUE;
        case IDOK:
        case IDC_START:
            StartOrStop();
            return TRUE;
        case IDC_ABOUT:
            DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_ABOUT), window_, AboutDialogProc, 0);
            EndIfQuitting();
            return TRUE;
        default:
            return FALSE;
    }
}

void MainWindow::Browse(int button, int box) {
    // A file or a folder: the open-file dialog cannot pick a folder, so the
    // button offers both in a menu under itself (the keyboard works it too).
    ScopedMenu menu(CreatePopupMenu());
    if (!menu.IsValid()) return;
    const std::string fileLabel = ResourceText(instance_, IDS_CHOOSE_FILE);
    const std::string folderLabel = ResourceText(instance_, IDS_CHOOSE_FOLDER);
    AppendMenuA(menu.Get(), MF_STRING, IDM_CHOOSE_FILE, fileLabel.c_str());
    AppendMenuA(menu.Get(), MF_STRING, IDM_CHOOSE_FOLDER, folderLabel.c_str());
    RECT at = {};
    GetWindowRect(GetDlgItem(window_, button), &at);
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON,
        at.left, at.bottom, 0, window_, nullptr));
    // The window may have closed while the menu was open.
    if (!IsWindow(window_)) return;
    if (chosen == IDM_CHOOSE_FILE) {
        if (chooser_.ChooseFile() == 1) SetDlgItemTextA(window_, box, chooser_.File());
    } else if (chosen == IDM_CHOOSE_FOLDER) {
        char typed[MAX_PATH] = {};
        GetDlgItemTextA(window_, box, typed, sizeof typed);
        std::string folder;
        if (ChooseFolder(window_, ResourceText(instance_, IDS_FOLDER_TITLE), StartFolder(typed),
                         &folder)) {
            SetDlgItemTextA(window_, box, folder.c_str());
        }
    }
}

INT_PTR MainWindow::OnClose() {
    quitPending_ = true;
    // During a count the program ends at once: the count is told to stop,
    // and the worker's owner waits for its thread (one file at most) after
    // the window has gone.
    if (worker_.Running()) {
        worker_.Cancel();
        DestroyWindow(window_);
        return TRUE;
    }
    // A window of ours is open over this one (results, message, chooser,
    // about box): the program ends once it has been closed.
    if (!IsWindowEnabled(window_)) return TRUE;
    DestroyWindow(window_);
    return TRUE;
}

void MainWindow::EndIfQuitting() {
    if (quitPending_ && !worker_.Running()) DestroyWindow(window_);
}

INT_PTR MainWindow::OnTimer(UINT_PTR id) {
    if (id != kProgressTimer) return FALSE;
    ShowProgress();
    return TRUE;
}

INT_PTR MainWindow::OnSetCursor(HWND under) {
    // The wait cursor over the window while a count runs, but the arrow over
    // 終了 and 中止, which still act.
    if (!worker_.Running() || under == GetDlgItem(window_, IDCANCEL) ||
        under == GetDlgItem(window_, IDC_START))
        return FALSE;
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    SetWindowLongPtrA(window_, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

ScanFlags MainWindow::ReadFlags() {
    WindowRef main(window_);
    ScanFlags flags = 0;
    for (const auto& box : kExclusionBoxes) {
        if (main.IsItemChecked(box.id)) flags |= box.bit;
    }
    return flags;
}

void MainWindow::StartOrStop() {
    if (worker_.Running()) {
        worker_.Cancel();
        return;
    }
    StartCount();
}

void MainWindow::StartCount() {
    if (worker_.Running()) return;
    WindowRef main(window_);
    std::string typed;
    if (!ControlRef(main.Item(IDC_NAME)).Text(&typed)) {
        main.ShowMessage(FailureText(CountOutcome::kNoMemory).c_str(), MB_OK | MB_ICONWARNING);
        return;
    }
    counted_ = TypedName(typed);
    std::string baseline;
    if (!ControlRef(main.Item(IDC_BASELINE)).Text(&baseline)) {
        main.ShowMessage(FailureText(CountOutcome::kNoMemory).c_str(), MB_OK);
        return;
    }
    // An empty 比較元 counts as always; a filled one makes the diff count of
    // 比較元 against the name box.
    baseline_ = TypedName(baseline);
    WorkerStart started =
        baseline_.empty() ? worker_.Start(window_, kCountDone, counted_, ReadFlags())
                          : worker_.StartDiff(window_, kCountDone, baseline_, counted_, ReadFlags(),
                                              main.IsItemChecked(IDC_IGNORE_BLANKS));
    switch (started) {
        case WorkerStart::kStarted:
            break;
        case WorkerStart::kBusy:
            return;
        case WorkerStart::kNoMemory:
            main.ShowMessage(FailureText(CountOutcome::kNoMemory).c_str(), MB_OK | MB_ICONWARNING);
            return;
    }
    EnableInputs(false);
    SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    title_.clear();
    SetTimer(window_, kProgressTimer, kProgressPeriodMs, nullptr);
}

void MainWindow::EnableInputs(bool enable) {
    // The focus moves to 中止 before the others are disabled (a disabled
    // control with the focus takes no keys, and Enter or Space there must
    // stop the count, not end the program), and to the name box once they
    // are enabled again.
    SetDlgItemTextA(window_, IDC_START, enable ? startLabel_.c_str() : kStopLabel);
    if (enable) {
        for (int id : kInputs) EnableWindow(GetDlgItem(window_, id), TRUE);
    }
    int focus = enable ? IDC_NAME : IDC_START;
    SendMessageA(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(window_, focus)),
                 TRUE);
    if (!enable) {
        for (int id : kInputs) EnableWindow(GetDlgItem(window_, id), FALSE);
    }
}

void MainWindow::ShowProgress() {
    char text[128];
    std::snprintf(text, sizeof text, "%s - 計測中 %lu / %lu", kAppTitle,
                  static_cast<unsigned long>(worker_.Done()),
                  static_cast<unsigned long>(worker_.Listed()));
    if (title_ == text) return;
    title_ = text;
    SetWindowTextA(window_, text);
}

INT_PTR MainWindow::OnCountDone() {
    CountOutcome outcome = worker_.Finish();
    KillTimer(window_, kProgressTimer);
    SetWindowTextA(window_, kAppTitle);
    EnableInputs(true);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    DiscardQueuedInput();
    // (終了 and the close box during a count end the program before this.)
    ShowOutcome(outcome);
    EndIfQuitting();
    return TRUE;
}

void MainWindow::ShowOutcome(CountOutcome outcome) {
    WindowRef main(window_);
    if (outcome == CountOutcome::kOk) {
        ResultsWindow results;
        if (worker_.IsDiff()) {
            results.Run(instance_, window_, icon_, worker_.Diff(), counted_);
        } else {
            results.Run(instance_, window_, icon_, worker_.Result(), counted_);
        }
        return;
    }
    // A diff count's failure names the side that could not be listed.
    if (worker_.IsDiff() && worker_.Diff().failedSide == DiffSide::kOld) counted_ = baseline_;
    if (outcome == CountOutcome::kCancelled) {
        main.ShowMessage(ResourceText(instance_, IDS_COUNT_CANCELLED).c_str(),
                         MB_OK | MB_ICONINFORMATION);
        return;
    }
    main.ShowMessage(FailureText(outcome).c_str(), MB_OK | MB_ICONWARNING);
}

std::string MainWindow::FailureText(CountOutcome outcome) {
    // The first line as the program has always said it, the second why.
    bool badName = outcome == CountOutcome::kEmptyName || outcome == CountOutcome::kNameTooLong;
    std::string text = ResourceText(instance_, badName ? IDS_BAD_NAME : IDS_COUNT_FAILED);
    text += '\n';
    switch (outcome) {
        case CountOutcome::kEmptyName:
            return text + ResourceText(instance_, IDS_WHY_EMPTY);
        case CountOutcome::kNameTooLong:
            return text + FillIn(ResourceText(instance_, IDS_WHY_TOO_LONG), counted_);
        case CountOutcome::kUnknownKind:
            return text + FillIn(ResourceText(instance_, IDS_WHY_UNKNOWN_KIND), counted_,
                                 OfferedExtensionList());
        case CountOutcome::kCannotOpen:
            // The system's reason after ours, as linemeasure-cli gives it; or
            // that the project's text is no XML document.
            text += FillIn(ResourceText(instance_, IDS_WHY_CANNOT_OPEN), counted_,
                           worker_.Failed().systemReason);
            if (worker_.Failed().notXmlLine != 0) {
                text += FillIn(ResourceText(instance_, IDS_WHY_NOT_XML),
                               std::to_string(worker_.Failed().notXmlLine));
            }
            return text;
        case CountOutcome::kNoDescriptors:
            return text + FillIn(ResourceText(instance_, IDS_WHY_NO_DESCRIPTORS),
                                 worker_.Failed().failedFile, worker_.Failed().systemReason);
        case CountOutcome::kReadError:
            return text + FillIn(ResourceText(instance_, IDS_WHY_READ_ERROR),
                                 worker_.Failed().failedFile, worker_.Failed().systemReason);
        default:
            return text + ResourceText(instance_, IDS_NO_MEMORY);
    }
}

}  // namespace

int RunApplication(HINSTANCE instance, const char* commandLine) {
    MainWindow main(instance);
    main.Run(commandLine);
    return 1;
}

}  // namespace lm
