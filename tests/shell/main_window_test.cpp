#include <windows.h>

#include <dlgs.h>

#include <gtest/gtest.h>
#include <string>

#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

using MainWindow = AppFixture;

TEST_F(MainWindow, ShowsTitleIconsAndTheAboutBox) {
    EXPECT_EQ(Text(main_), "ラインメジャー");
    EXPECT_NE(SendMessageA(main_, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageA(main_, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(ItemText(main_, IDC_START), "計測開始");
    EXPECT_EQ(ItemText(main_, IDC_EXCLUDE_DEF), "リンカ定義ファイルを除外");
    // The name box has the focus at the start.
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &gui));
    EXPECT_EQ(gui.hwndFocus, GetDlgItem(main_, IDC_NAME));

    Press(main_, IDC_ABOUT);
    HWND about = WaitForDialog("バージョン情報", main_);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(ItemText(about, IDC_ABOUT_TITLE), "ラインメジャー");
    EXPECT_EQ(ItemText(about, IDC_ABOUT_VERSION), "Version 1.3");
    EXPECT_FALSE(IsWindowEnabled(main_));
    Press(about, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(about); }));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }));
}

TEST_F(MainWindow, RefusesBadNamesWithAMessage) {
    const struct {
        std::string name;
        const char* message;
    } cases[] = {
        {"", "ファイル名が不正です。"},
        {std::string(260, 'a') + ".c", "ファイル名が不正です。"},
        {"Makefile", "カウントに失敗しました。"},
        {"   ", "カウントに失敗しました。"},
        {"no-such-project.dsp", "カウントに失敗しました。"},
    };
    for (const auto& c : cases) {
        SetItemText(main_, IDC_NAME, c.name);
        Press(main_, IDC_START);
        std::string text;
        HWND box = WaitForMessage(&text);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(text, c.message) << c.name;
        EXPECT_EQ(Text(box), "ラインメジャー");
        EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        // The name box keeps what was typed.
        EXPECT_EQ(ItemText(main_, IDC_NAME), c.name);
    }
}

TEST_F(MainWindow, EnterStartsNothingAndEscapeCloses) {
    SetItemText(main_, IDC_NAME, "Makefile");
    PostKey(GetDlgItem(main_, IDC_NAME), VK_RETURN);
    Sleep(500);
    EXPECT_FALSE(AnyWindow([&](HWND w) { return OwnerOf(w) == main_; }));
    PostKey(GetDlgItem(main_, IDC_NAME), VK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(main_); }));
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

TEST_F(MainWindow, TheQuitButtonEndsWithExitCodeOne) {
    Press(main_, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(main_); }));
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

TEST_F(MainWindow, TheBrowseButtonFillsTheNameBoxOnlyWhenConfirmed) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("picked.c", "x\r\n"));
    SetItemText(main_, IDC_NAME, "typed.c");
    auto openDialog = [&] {
        Press(main_, IDC_BROWSE);
        return WaitForWindow([&](HWND w) {
            return ClassOf(w) == "#32770" && OwnerOf(w) == main_ && GetDlgItem(w, cmb1) != nullptr;
        });
    };

    HWND chooser = openDialog();
    ASSERT_NE(chooser, nullptr);
    HWND filter = GetDlgItem(chooser, cmb1);
    char label[128] = {};
    SendMessageA(filter, CB_GETLBTEXT, SendMessageA(filter, CB_GETCURSEL, 0, 0),
                 reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, "全てのサポートファイル");
    EXPECT_EQ(SendMessageA(filter, CB_GETCOUNT, 0, 0), 7);
    Press(chooser, IDCANCEL);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser); }));
    EXPECT_EQ(ItemText(main_, IDC_NAME), "typed.c");

    chooser = openDialog();
    ASSERT_NE(chooser, nullptr);
    HWND name = GetDlgItem(chooser, cmb13) != nullptr ? GetDlgItem(chooser, cmb13)
                                                      : GetDlgItem(chooser, edt1);
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(dir.Join("picked.c").c_str()));
    Press(chooser, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(chooser); }));
    EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, IDC_NAME) == dir.Join("picked.c"); }))
        << ItemText(main_, IDC_NAME);
    // Choosing only fills the box: no count starts.
    EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
}

}  // namespace
}  // namespace lm::test

namespace lm::test {
namespace {

std::string ProgramBesideThisOne(const char* name) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

TEST(Program, IsAWindowsProgramThatExitsWithOne) {
    std::string exe = ProgramBesideThisOne("LineMeasure.exe");
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(exe.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &process))
        << exe;
    HWND main = WaitForDialog("ラインメジャー", nullptr, process.dwProcessId);
    EXPECT_NE(main, nullptr);
    if (main != nullptr) PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kWaitMs), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(code, 1u);
    if (code == STILL_ACTIVE) TerminateProcess(process.hProcess, 2);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace lm::test
