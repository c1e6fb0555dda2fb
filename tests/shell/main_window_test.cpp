#include <windows.h>

#include <dlgs.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "shell/folder_chooser.h"
#include "tests/common/heap_faults.h"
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
    EXPECT_EQ(ItemText(main_, IDC_EXCLUDE_GENERATED), "自動生成コードを除外");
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

// Every extension the count reads, in the file chooser's order.
const char kReadable[] =
    ".c .cpp .h .hpp .rc .def .dsp .dsw .vcproj .vbp .frm .cls .bas .cc .cxx .hh .hxx .inl "
    ".sln .slnx .vcxproj .vcxitems .vbproj .vbg .vb .cs .csproj .ctl .dsr .pag .dob";

// What the system says of an error, as FormatMessage gives it in the user's
// language, without its line end.
std::string SystemSays(DWORD code) {
    char buffer[512] = {};
    DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                             code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// Each refusal: the first line as before, the second why, naming the file
// as given without its blanks and quotes, and what the system said of a
// project that cannot be opened; the warning icon.
TEST_F(MainWindow, RefusesBadNamesWithATwoLineMessage) {
    const std::string tooLong = std::string(260, 'a') + ".c";
    const struct {
        std::string name;
        std::string message;
    } cases[] = {
        {"", "ファイル名が不正です。\nファイル名が入力されていません。"},
        {"   ", "ファイル名が不正です。\nファイル名が入力されていません。"},
        {"\"\"", "ファイル名が不正です。\nファイル名が入力されていません。"},
        {tooLong, "ファイル名が不正です。\n「" + tooLong + "」は 259 バイトより長い名前です。"},
        {"Makefile",
         "カウントに失敗しました。\n「Makefile」は読み込めない種類のファイルです。"
         "読み込める拡張子: " +
             std::string(kReadable)},
        {"no-such-project.dsp",
         "カウントに失敗しました。\nプロジェクトまたはワークスペース「no-such-project.dsp」を開けま"
         "せん。" +
             SystemSays(ERROR_FILE_NOT_FOUND)},
        // As Explorer's 「パスのコピー」 gives it, and with blanks around.
        {"\"no-such-project.dsw\"",
         "カウントに失敗しました。\nプロジェクトまたはワークスペース「no-such-project.dsw」を開けま"
         "せん。" +
             SystemSays(ERROR_FILE_NOT_FOUND)},
        {" \t\"表\\能\\ソ.vcproj\"  ",
         "カウントに失敗しました。\nプロジェクトまたはワークスペース「表\\能\\ソ.vcproj」を開けま"
         "せん。" +
             SystemSays(ERROR_PATH_NOT_FOUND)},
        {"  表.txt\t",
         "カウントに失敗しました。\n「表.txt」は読み込めない種類のファイルです。"
         "読み込める拡張子: " +
             std::string(kReadable)},
    };
    for (const auto& c : cases) {
        SetItemText(main_, IDC_NAME, c.name);
        Press(main_, IDC_START);
        std::string text;
        HWND box = WaitForMessage(&text);
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(text, c.message) << c.name;
        EXPECT_EQ(Text(box), "ラインメジャー");
        EXPECT_EQ(MessageIcon(box), LoadIconA(nullptr, IDI_WARNING)) << c.name;
        EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
        // The name box keeps what was typed.
        EXPECT_EQ(ItemText(main_, IDC_NAME), c.name);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, IDC_START)));
    }
}

// A project that is there but cannot be opened: a directory of its name
// (denied), one that another program holds (locked), and one that is not
// there (absent); each message says the system's reason, each a different one.
TEST_F(MainWindow, SaysWhyAProjectCannotBeOpened) {
    TempDir dir;
    ASSERT_TRUE(dir.MakeDir("表.dsp"));
    ASSERT_TRUE(dir.Write("能.dsw", "Project: \"p\"=.\\p.dsp - Package Owner=<4>\r\n"));
    HANDLE held = CreateFileA(dir.Join("能.dsw").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const struct {
        const char* name;
        DWORD error;
    } cases[] = {
        {"表.dsp", ERROR_ACCESS_DENIED},
        {"能.dsw", ERROR_SHARING_VIOLATION},
        {"ソ.vcproj", ERROR_FILE_NOT_FOUND},
    };
    std::string seen;
    for (const auto& c : cases) {
        std::string path = dir.Join(c.name);
        SetItemText(main_, IDC_NAME, path);
        Press(main_, IDC_START);
        std::string text;
        HWND box = WaitForMessage(&text);
        ASSERT_NE(box, nullptr) << c.name;
        const std::string reason = SystemSays(c.error);
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason, seen);
        seen = reason;
        EXPECT_EQ(text, "カウントに失敗しました。\nプロジェクトまたはワークスペース「" + path +
                            "」を開けません。" + reason);
        EXPECT_EQ(MessageIcon(box), LoadIconA(nullptr, IDI_WARNING)) << c.name;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }
    CloseHandle(held);
}

TEST_F(MainWindow, SaysWhenMemoryRanOut) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("p.dsp", "SOURCE=.\\a.c\r\n"));
    SetItemText(main_, IDC_NAME, dir.Join("p.dsp"));
    std::string text;
    HWND box = nullptr;
    {
        // The project's text is the first block the count takes.
        AllocationFaults faults(0);
        Press(main_, IDC_START);
        box = WaitForMessage(&text);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text,
              "カウントに失敗しました。\nメモリ不足のため、アクションを実行できませんでした。");
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    // The next count, with memory, gives its report.
    ASSERT_TRUE(dir.Write("a.c", "int a;\r\n"));
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    CloseResults(results);
}

// 計測開始 is the default button: Enter counts wherever the focus is but on
// another button, and Escape still ends the program.
TEST_F(MainWindow, EnterCountsAndEscapeCloses) {
    EXPECT_EQ(SendMessageA(main_, DM_GETDEFID, 0, 0), MAKELRESULT(IDC_START, DC_HASDEFID));
    TempDir dir;
    ASSERT_TRUE(dir.Write("p.dsp", "SOURCE=.\\a.c\r\n"));
    ASSERT_TRUE(dir.Write("a.c", "int a;\r\n"));
    SetItemText(main_, IDC_NAME, dir.Join("p.dsp"));
    for (int focus :
         {IDC_NAME, IDC_EXCLUDE_COMMENTS, IDC_EXCLUDE_BLANK, IDC_EXCLUDE_GENERATED, IDC_NAME}) {
        SCOPED_TRACE(focus);
        HWND control = GetDlgItem(main_, focus);
        SendMessageA(main_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
        PostKey(control, VK_RETURN);
        HWND results = WaitForDialog("検索結果", main_);
        ASSERT_NE(results, nullptr);
        CloseResults(results);
    }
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

// The popup menu a "..." button opens (the menu window class of Windows and
// Wine); null when none shows.
HWND OpenBrowseMenu(HWND main, int button) {
    Press(main, button);
    return WaitForWindow([](HWND w) { return ClassOf(w) == "#32768" && IsWindowVisible(w); });
}

// The texts of the items of an open popup menu.
std::vector<std::string> MenuItems(HWND menuWindow) {
    std::vector<std::string> items;
    HMENU menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
    }
    return items;
}

// Opens the button's menu and chooses item index with the keyboard, as a
// user would: down-arrow onto it, then Enter.
bool ChooseFromBrowseMenu(HWND main, int button, int index) {
    HWND menu = OpenBrowseMenu(main, button);
    if (menu == nullptr) return false;
    for (int i = 0; i <= index; ++i) PostKey(menu, VK_DOWN);
    PostKey(menu, VK_RETURN);
    return WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); });
}

struct PromptSearch {
    const std::string* prompt;
    bool found;
};

BOOL CALLBACK FindPrompt(HWND child, LPARAM data) {
    auto* search = reinterpret_cast<PromptSearch*>(data);
    if (Text(child) == *search->prompt) search->found = true;
    return !search->found;
}

// The folder dialog over main: a dialog that shows the given prompt.
HWND WaitForFolderDialog(HWND main, const std::string& prompt) {
    return WaitForWindow([&](HWND w) {
        if (ClassOf(w) != "#32770" || OwnerOf(w) != main) return false;
        PromptSearch search = {&prompt, false};
        EnumChildWindows(w, FindPrompt, reinterpret_cast<LPARAM>(&search));
        return search.found;
    });
}

TEST_F(MainWindow, TheBrowseButtonFillsTheNameBoxOnlyWhenConfirmed) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("picked.c", "x\r\n"));
    SetItemText(main_, IDC_NAME, "typed.c");
    auto openDialog = [&] {
        if (!ChooseFromBrowseMenu(main_, IDC_BROWSE, 0)) return HWND{};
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
    // The thirteen pairs of the kind table, the solutions' second, C#'s last.
    EXPECT_EQ(SendMessageA(filter, CB_GETCOUNT, 0, 0), 13);
    SendMessageA(filter, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, "Visual Studio ソリューション(*.sln,*.slnx)");
    SendMessageA(filter, CB_GETLBTEXT, 11, reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, "C# プロジェクト(*.csproj)");
    SendMessageA(filter, CB_GETLBTEXT, 12, reinterpret_cast<LPARAM>(label));
    EXPECT_STREQ(label, "C# ファイル(*.cs)");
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

TEST_F(MainWindow, EachBrowseButtonOffersAFileOrAFolderAndEscapeChoosesNeither) {
    for (int button : {IDC_BROWSE, IDC_BASELINE_BROWSE}) {
        SCOPED_TRACE(button);
        SetItemText(main_, IDC_NAME, "typed.c");
        SetItemText(main_, IDC_BASELINE, "old.c");
        HWND menu = OpenBrowseMenu(main_, button);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(MenuItems(menu),
                  (std::vector<std::string>{"ファイルを選択...", "フォルダを選択..."}));
        PostKey(menu, VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(menu) || !IsWindowVisible(menu); }));
        // Neither dialog opens; the boxes keep their names and the window takes input.
        EXPECT_FALSE(
            AnyWindow([&](HWND w) { return ClassOf(w) == "#32770" && OwnerOf(w) == main_; }));
        EXPECT_EQ(ItemText(main_, IDC_NAME), "typed.c");
        EXPECT_EQ(ItemText(main_, IDC_BASELINE), "old.c");
        EXPECT_TRUE(IsWindowEnabled(main_));
    }
}

TEST_F(MainWindow, TheFolderItemFillsItsOwnBoxWithTheConfirmedFolder) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("新\\表\\a.c", "x\r\n"));
    ASSERT_TRUE(dir.MakeDir("old"));
    const struct {
        int button;
        int box;
        int other;
        std::string typed;   // the box's name: the dialog opens on its folder
        std::string picked;  // the folder confirmed with OK
    } kCases[] = {
        {IDC_BROWSE, IDC_NAME, IDC_BASELINE, dir.Join("新\\表\\a.c"), dir.Join("新\\表")},
        {IDC_BROWSE, IDC_NAME, IDC_BASELINE, dir.Join("新"), dir.Join("新")},
        {IDC_BASELINE_BROWSE, IDC_BASELINE, IDC_NAME, dir.Join("old"), dir.Join("old")},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.typed);
        SetItemText(main_, c.box, c.typed);
        SetItemText(main_, c.other, "other.c");
        // Cancelled, the box keeps its name.
        ASSERT_TRUE(ChooseFromBrowseMenu(main_, c.button, 1));
        HWND dialog = WaitForFolderDialog(main_, "計測するフォルダを選択してください。");
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(IsWindowEnabled(main_));
        Press(dialog, IDCANCEL);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_EQ(ItemText(main_, c.box), c.typed);

        // Confirmed, the box names the folder it opened on.
        ASSERT_TRUE(ChooseFromBrowseMenu(main_, c.button, 1));
        dialog = WaitForFolderDialog(main_, "計測するフォルダを選択してください。");
        ASSERT_NE(dialog, nullptr);
        Press(dialog, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
        EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, c.box) == c.picked; }))
            << ItemText(main_, c.box);
        EXPECT_EQ(ItemText(main_, c.other), "other.c");
        EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
    }
}

TEST(StartFolder, IsTheNamedFolderOrTheFolderPartOfTheName) {
    TempDir dir;
    ASSERT_TRUE(dir.MakeDir("表"));
    const struct {
        std::string name;
        std::string start;
    } kCases[] = {
        {"", ""},
        {"a.c", ""},
        {dir.Path(), dir.Path()},
        {dir.Join("表"), dir.Join("表")},
        // 表's second byte is a backslash: the split is after the whole character.
        {dir.Join("表\\a.c"), dir.Join("表")},
        {dir.Join("missing\\表"), dir.Join("missing")},
        {"C:\\a.c", "C:\\"},
        {"C:/x/a.c", "C:/x"},
        {"\\\\server\\share\\a.c", "\\\\server\\share"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(StartFolder(c.name), c.start) << c.name;
    }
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

namespace lm::test {
namespace {

// A drop as the shell hands it over: a movable global block that starts
// with DROPFILES, then the names, each ended by a NUL, and one NUL more.
HGLOBAL MakeDrop(const std::vector<std::string>& names, bool wide) {
    std::string ansi;
    std::wstring utf16;
    for (const std::string& name : names) {
        ansi += name;
        ansi += '\0';
        int n = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
        std::wstring w(n, L'\0');
        MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, &w[0], n);
        utf16 += w;  // its NUL included
    }
    ansi += '\0';
    utf16 += L'\0';
    SIZE_T listBytes = wide ? utf16.size() * sizeof(wchar_t) : ansi.size();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + listBytes);
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt.x = 20;
    drop->pt.y = 20;
    drop->fNC = FALSE;
    drop->fWide = wide;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES),
           wide ? static_cast<const void*>(utf16.data()) : ansi.data(), listBytes);
    GlobalUnlock(block);
    return block;
}

TEST_F(MainWindow, ADroppedFileFillsTheNameBox) {
    const struct {
        std::vector<std::string> names;
        bool wide;
        const char* shown;
    } cases[] = {
        {{"C:\\work\\表\\能.dsp"}, false, "C:\\work\\表\\能.dsp"},
        {{"C:\\work\\ソ.c", "C:\\work\\second.c"}, true, "C:\\work\\ソ.c"},
        {{"Z:\\tmp\\a b\\p.vcproj"}, true, "Z:\\tmp\\a b\\p.vcproj"},
    };
    for (const auto& c : cases) {
        SetItemText(main_, IDC_NAME, "typed.c");
        PostMessageA(main_, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(c.names, c.wide)), 0);
        EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, IDC_NAME) == c.shown; }))
            << c.shown << ": " << ItemText(main_, IDC_NAME);
        // A drop only fills the box: no count starts.
        Sleep(200);
        EXPECT_FALSE(AnyWindow([&](HWND w) { return OwnerOf(w) == main_; }));
    }
    // The window takes drops (the shell sends them only to such windows).
    EXPECT_NE(GetWindowLongA(main_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

// LineMeasure.exe FILE, as "open with" and a drop on the icon start it.
TEST(Program, StartsWithTheFileOfItsCommandLineInTheNameBox) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("表\\能.c", "int a;\r\n"));
    const std::string file = dir.Join("表\\能.c");
    const struct {
        std::string arguments;
        std::string shown;
    } cases[] = {
        {"\"" + file + "\"", file},
        {"  " + file + " ", file},
        {"\"C:\\a b\\ソ.dsp\"", "C:\\a b\\ソ.dsp"},
        {"", ""},
    };
    std::string exe = ProgramBesideThisOne("LineMeasure.exe");
    for (const auto& c : cases) {
        std::string commandLine = "\"" + exe + "\" " + c.arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        ASSERT_TRUE(CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, &startup, &process));
        HWND main = WaitForDialog("ラインメジャー", nullptr, process.dwProcessId);
        EXPECT_NE(main, nullptr) << c.arguments;
        if (main != nullptr) {
            // Another process's edit box answers WM_GETTEXT (GetWindowText
            // would read only its window caption).
            char shown[MAX_PATH * 2] = {};
            SendMessageA(GetDlgItem(main, IDC_NAME), WM_GETTEXT, sizeof shown,
                         reinterpret_cast<LPARAM>(shown));
            EXPECT_EQ(std::string(shown), c.shown) << c.arguments;
            // Nothing is counted until 計測開始.
            Sleep(300);
            EXPECT_FALSE(
                AnyWindow([](HWND w) { return Text(w) == "検索結果"; }, process.dwProcessId));
            PostMessageA(main, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(WaitForSingleObject(process.hProcess, kWaitMs), WAIT_OBJECT_0);
        TerminateProcess(process.hProcess, 2);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

}  // namespace
}  // namespace lm::test
