// The windows at 144 DPI: the dialogs' font, the report's and the list's
// are 9 points at the screen's DPI (18 pixels at 144, 12 at 96), and no
// button, check box, tab or list row cuts its text. Wine reads the DPI
// (HKCU\Control Panel\Desktop\LogPixels) when a program starts, so the
// 144 DPI run is this test program again, in a process of its own, with
// the setting changed for it and put back after.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

const char kChildVariable[] = "LM_DPI_CHECK";
const char kDesktopKey[] = "Control Panel\\Desktop";

LONG FontHeight(HWND window) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTA like = {};
    if (font == nullptr || GetObjectA(font, sizeof like, &like) == 0) return 0;
    return like.lfHeight;
}

// The text's size in the control's own font.
SIZE TextSize(HWND control, const std::string& text) {
    SIZE size = {0, 0};
    HDC dc = GetDC(control);
    HGDIOBJ before =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, before);
    ReleaseDC(control, dc);
    return size;
}

// Every button and check box of a dialog holds its text whole.
void ExpectButtonsHoldTheirTexts(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != "Button") continue;
        LONG type = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
        if (type == BS_GROUPBOX) continue;
        std::string text = Text(child);
        RECT r;
        GetClientRect(child, &r);
        SIZE size = TextSize(child, text);
        LONG room = r.right - r.left;
        if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) {
            room -= GetSystemMetrics(SM_CXMENUCHECK) + GetSystemMetrics(SM_CXEDGE);
        } else {
            room -= 2 * GetSystemMetrics(SM_CXEDGE);
        }
        EXPECT_LE(size.cx, room) << text;
        EXPECT_LE(size.cy, r.bottom - r.top) << text;
    }
}

// The checks that hold at every DPI; the parent runs them at 96 DPI and the
// child at 144.
void ExpectScaledWindows(HWND main, HWND results) {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const LONG nine = -MulDiv(9, dpi, 72);
    EXPECT_EQ(FontHeight(main), nine);
    EXPECT_EQ(FontHeight(results), nine);
    HWND text = GetDlgItem(results, IDC_RESULT_TEXT);
    HWND list = GetDlgItem(results, IDC_RESULT_LIST);
    HWND tabs = GetDlgItem(results, IDC_RESULT_VIEWS);
    EXPECT_EQ(FontHeight(text), nine);
    EXPECT_EQ(FontHeight(list), nine);
    ExpectButtonsHoldTheirTexts(main);
    ExpectButtonsHoldTheirTexts(results);

    // Each tab holds its caption; each list row and the header their text.
    for (int i = 0; i < 2; ++i) {
        char caption[64] = {};
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = sizeof caption;
        SendMessageA(tabs, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        RECT r = {};
        SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        SIZE size = TextSize(tabs, caption);
        EXPECT_LE(size.cx, r.right - r.left) << caption;
        EXPECT_LE(size.cy, r.bottom - r.top) << caption;
    }
    RECT row = {};
    row.left = LVIR_BOUNDS;
    ASSERT_NE(SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)), 0);
    SIZE cell = TextSize(list, "ファイル");
    EXPECT_GE(row.bottom - row.top, cell.cy);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT head;
    GetWindowRect(header, &head);
    EXPECT_GE(head.bottom - head.top, cell.cy);
    // Every column is as wide as its header's text.
    for (int c = 0;; ++c) {
        char name[64] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.pszText = name;
        column.cchTextMax = sizeof name;
        if (SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(&column)) == FALSE)
            break;
        EXPECT_GE(column.cx, TextSize(list, name).cx) << name;
    }
    // The report box shows every line of the report without scrolling down.
    SCROLLINFO scroll = {};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    GetScrollInfo(text, SB_VERT, &scroll);
    EXPECT_LT(scroll.nMax, static_cast<int>(scroll.nPage) + scroll.nMin) << dpi;
}

using Dpi = AppFixture;

HWND CountTheSolution(HWND main, const std::function<HWND()>& count) {
    std::string path = std::string(LM_FIXTURES_DIR) + "\\vs\\Solution.sln";
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    SetItemText(main, IDC_NAME, path);
    return count();
}

// Run in the child only (the variable set), at the DPI its parent chose.
TEST_F(Dpi, TheWindowsFollowTheScreensDpi) {
    const char* wanted = std::getenv(kChildVariable);
    HWND results = CountTheSolution(main_, [&] { return CountAndWaitForResults(); });
    ASSERT_NE(results, nullptr);
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (wanted != nullptr) {
        EXPECT_EQ(dpi, std::atoi(wanted));
    }
    ExpectScaledWindows(main_, results);
    CloseResults(results);
}

// Sets HKCU\Control Panel\Desktop\LogPixels for the programs started while
// it lives, and puts back what was there.
class LogPixelsScope {
  public:
    explicit LogPixelsScope(DWORD dpi) {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            return;
        DWORD size = sizeof saved_;
        had_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr,
                                reinterpret_cast<BYTE*>(&saved_), &size) == ERROR_SUCCESS;
        set_ = RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                              sizeof dpi) == ERROR_SUCCESS;
    }
    ~LogPixelsScope() {
        if (key_ == nullptr) return;
        if (had_) {
            RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved_),
                           sizeof saved_);
        } else {
            RegDeleteValueA(key_, "LogPixels");
        }
        RegCloseKey(key_);
    }
    LogPixelsScope(const LogPixelsScope&) = delete;
    LogPixelsScope& operator=(const LogPixelsScope&) = delete;
    bool Set() const { return set_; }

  private:
    HKEY key_ = nullptr;
    DWORD saved_ = 0;
    bool had_ = false;
    bool set_ = false;
};

TEST(HighDpi, TheWindowsScaleAt144Dpi) {
    if (std::getenv(kChildVariable) != nullptr) GTEST_SKIP() << "the child runs Dpi only";
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string commandLine =
        std::string("\"") + self + "\" --gtest_filter=Dpi.TheWindowsFollowTheScreensDpi";
    DWORD code = STILL_ACTIVE;
    {
        LogPixelsScope dpi(144);
        ASSERT_TRUE(dpi.Set());
        ASSERT_TRUE(SetEnvironmentVariableA(kChildVariable, "144"));
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        BOOL started = CreateProcessA(self, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process);
        SetEnvironmentVariableA(kChildVariable, nullptr);
        ASSERT_TRUE(started);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &code);
        if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 2);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // The child's own failures are in its output above.
    EXPECT_EQ(code, 0u);
}

}  // namespace
}  // namespace lm::test
