// Opens LineMeasure.exe's three windows one after another for the README's
// pictures. For each, it writes "name x y width height" to the request file
// named on its command line and waits until the shell script that takes the
// picture deletes it.
//   screenshot_driver REQUEST-FILE FILE-TO-COUNT
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/shell/gui_driver.h"

namespace {

using namespace lm::test;

bool Shoot(const char* request, const char* name, HWND window) {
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshot_driver REQUEST-FILE FILE-TO-COUNT\n");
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
    SetItemText(main, 1000, argv[2]);
    SetChecked(main, 1003, true);
    failures += !Shoot(request, "main", main);

    Press(main, 1007);
    HWND about = WaitForDialog("バージョン情報", main, pid);
    failures += about == nullptr || !Shoot(request, "about", about);
    if (about != nullptr) Press(about, IDCANCEL);
    WaitUntil([&] { return about == nullptr || !IsWindow(about); });

    Press(main, 1002);
    HWND results = WaitForDialog("検索結果", main, pid);
    if (results != nullptr) {
        SetWindowPos(results, nullptr, 0, 0, 560, 420, SWP_NOMOVE | SWP_NOZORDER);
    }
    failures += results == nullptr || !Shoot(request, "results", results);
    if (results != nullptr) Press(results, IDCANCEL);
    WaitUntil([&] { return results == nullptr || !IsWindow(results); });

    PostMessageA(main, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.hProcess, 15000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 2);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return failures == 0 ? 0 : 1;
}
