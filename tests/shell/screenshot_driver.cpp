// Opens LineMeasure.exe's windows one after another for the README's
// pictures: the main window, the about box, the results window with each
// view of its list, a count in progress (its button reading 「中止」) and a
// failure message; with --results-only, the results window alone (for the
// picture at 144 DPI). For each, it writes "name x y width height" to the
// request file named on its command line and waits until the shell script
// that takes the picture deletes it.
//   screenshot_driver REQUEST-FILE FILE-TO-COUNT LARGE-PROJECT [--results-only NAME]
#include <windows.h>

#include <cstdio>
#include <string>

#include "resources/resource_ids.h"
#include "tests/shell/gui_driver.h"

namespace {

using namespace lm::test;

bool Shoot(const char* request, const char* name, HWND window) {
    // The window shot is the active one. Under Wine 8's virtual desktop on
    // Xvfb (no window manager) the main window, though active (its thread's
    // GUITHREADINFO says so), keeps a grey caption after SetForegroundWindow
    // alone; WM_NCACTIVATE has it drawn as what it is.
    SetForegroundWindow(window);
    SendMessageA(window, WM_NCACTIVATE, TRUE, 0);
    Sleep(700);  // let the window paint
    RECT r;
    GetWindowRect(window, &r);
    FILE* f = std::fopen(request, "wb");
    if (f == nullptr) return false;
    std::fprintf(f, "%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right - r.left,
                 r.bottom - r.top);
    std::fclose(f);
    return WaitUntil([&] { return GetFileAttributesA(request) == INVALID_FILE_ATTRIBUTES; }, 30000);
}

std::string Beside(const char* name) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

// A message box owned by main; null when none opened.
HWND WaitForMessageOf(HWND main, DWORD pid) {
    return WaitForWindow(
        [&](HWND w) {
            return ClassOf(w) == "#32770" && OwnerOf(w) == main && GetDlgItem(w, 0xFFFF) != nullptr;
        },
        pid);
}

void Dismiss(HWND box) {
    if (box == nullptr) return;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    WaitUntil([&] { return !IsWindow(box); });
}

// Closes the program and says how the pictures went.
int Finish(HWND main, PROCESS_INFORMATION& process, int failures) {
    PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 2);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool resultsOnly = argc == 6 && std::string(argv[4]) == "--results-only";
    if (argc != 4 && !resultsOnly) {
        std::fprintf(stderr,
                     "usage: screenshot_driver REQUEST-FILE FILE-TO-COUNT LARGE-PROJECT "
                     "[--results-only NAME]\n");
        return 2;
    }
    const char* request = argv[1];
    std::string exe = Beside("LineMeasure.exe");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "cannot start %s\n", exe.c_str());
        return 1;
    }
    DWORD pid = process.dwProcessId;
    int failures = 0;
    HWND main = WaitForDialog("ラインメジャー", nullptr, pid);
    if (main == nullptr) {
        TerminateProcess(process.hProcess, 2);
        return 1;
    }
    SetItemText(main, IDC_NAME, argv[2]);
    SetChecked(main, IDC_EXCLUDE_COMMENTS, true);
    SetChecked(main, IDC_EXCLUDE_BLANK, true);
    if (resultsOnly) {
        Press(main, IDC_START);
        HWND results = WaitForDialog("検索結果", main, pid);
        failures += results == nullptr || !Shoot(request, argv[5], results);
        if (results != nullptr) Press(results, IDCANCEL);
        WaitUntil([&] { return results == nullptr || !IsWindow(results); });
        return Finish(main, process, failures);
    }
    failures += !Shoot(request, "main", main);

    Press(main, IDC_ABOUT);
    HWND about = WaitForDialog("バージョン情報", main, pid);
    failures += about == nullptr || !Shoot(request, "about", about);
    if (about != nullptr) Press(about, IDCANCEL);
    WaitUntil([&] { return about == nullptr || !IsWindow(about); });

    Press(main, IDC_START);
    HWND results = WaitForDialog("検索結果", main, pid);
    failures += results == nullptr || !Shoot(request, "results", results);
    if (results != nullptr) {
        // The other view: the tabs take the focus, and the right arrow
        // chooses 「プロジェクト別」.
        HWND tabs = GetDlgItem(results, IDC_RESULT_VIEWS);
        SendMessageA(results, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(tabs), TRUE);
        PostKey(tabs, VK_RIGHT);
        failures += !Shoot(request, "results-projects", results);
        Press(results, IDCANCEL);
    }
    WaitUntil([&] { return results == nullptr || !IsWindow(results); });

    // A long count, its progress in the title; Escape stops it.
    SetItemText(main, IDC_NAME, argv[3]);
    Press(main, IDC_START);
    bool counting = WaitUntil([&] {
        std::string title = Text(main);
        return title.find("計測中") != std::string::npos &&
               title.find("計測中 0 ") == std::string::npos;
    });
    failures += !counting || !Shoot(request, "progress", main);
    PostKey(GetDlgItem(main, IDCANCEL), VK_ESCAPE);
    Dismiss(WaitForMessageOf(main, pid));

    // A file of a kind the program does not read.
    SetItemText(main, IDC_NAME, "Makefile");
    Press(main, IDC_START);
    HWND failure = WaitForMessageOf(main, pid);
    failures += failure == nullptr || !Shoot(request, "failure", failure);
    Dismiss(failure);

    // A diff count: the sample workspace as 比較元, its second version (the
    // Visual Studio 2022 solution beside it) in the name box.
    std::string example = argv[2];
    std::string second = example.substr(0, example.rfind('\\') + 1) + "vs2\\app.sln";
    SetItemText(main, IDC_BASELINE, example);
    SetItemText(main, IDC_NAME, second);
    SetChecked(main, IDC_EXCLUDE_COMMENTS, false);
    SetChecked(main, IDC_EXCLUDE_BLANK, false);
    failures += !Shoot(request, "diff", main);
    Press(main, IDC_START);
    HWND diff = WaitForDialog("検索結果", main, pid);
    failures += diff == nullptr || !Shoot(request, "diff-results", diff);
    if (diff != nullptr) Press(diff, IDCANCEL);
    WaitUntil([&] { return diff == nullptr || !IsWindow(diff); });

    return Finish(main, process, failures);
}
