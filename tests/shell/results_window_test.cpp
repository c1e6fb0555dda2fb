/*
 * Runs counts from the main window as a user would and checks the window that shows the outcome:
 * its report, its copies, its icons and its layout. A test writes sources into dir_ or takes a
 * fixture solution, puts the path in IDC_NAME, sets the boxes it needs and calls
 * CountAndWaitForResults, whose handle must not be null before anything is read from it. The text
 * is compared with Report, spelled out here, or with FormatShownText for an engine count of the
 * same path and flags. CloseResults comes before the next count, because the main window is
 * disabled while the results are open.
 */
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "engine/report/result_table.h"
#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

// GoogleTest builds a new fixture object for each test, so dir_ is never shared between two tests.
class Results : public AppFixture {
  protected:
    TempDir dir_;
};

// Spells the report out without asking the engine, so that a wrong word, tab or line end in the
// engine's own text shows up. The numbers carry no thousands separators: 1167 bytes is written
// 1167. The text ends after the line total with one line end; a caller that expects a section of
// names adds it, beginning with two more.
std::string Report(const std::string& name, const std::string& kind, const std::string& flags,
                   int files, int bytes, int lines) {
    return "プロジェクトファイル 「" + name + "」 結果\r\n\r\nファイルタイプ\t\t: " + kind +
           "\r\nスキャンフラグ\t\t: " + flags + "\r\n\r\nファイル数\t\t: " + std::to_string(files) +
           "\r\n総ファイルサイズ\t: " + std::to_string(bytes) +
           " バイト\r\n総行数\t\t\t: " + std::to_string(lines) + " 行\r\n";
}

// Five line ends make six lines, because the empty line after the last one counts too. They split
// into one comment, four lines of code and one blank, which is where the totals 5 and 4 in the
// flag cases come from.
const char kMainC[] =
    "// main\r\nint main(void)\r\n{\r\n    return 0;\r\n}\r\n";  // 46 bytes, 6 lines

TEST_F(Results, ShowTheReportAndCopyIt) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    // A marker, put there before the window opens: finding it again below shows that opening the
    // results does not touch the clipboard.
    SetClipboardText("before");
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    std::string expected = Report("main.c", "Cソースファイル", "0x1", 1, 46, 6);
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT), expected);
    EXPECT_EQ(ItemText(results, IDCANCEL), "閉じる");
    // The results window works like a modal one: its owner takes no input until it is closed.
    EXPECT_FALSE(IsWindowEnabled(main_));

    EXPECT_EQ(ClipboardText(), "before");
    // The marker is put back before each copy, so the second click has to write the report again;
    // text left over from the first would not pass.
    for (int copy = 0; copy < 2; ++copy) {
        SetClipboardText("before");
        EXPECT_TRUE(CopyUntilClipboardHolds(results, expected)) << ClipboardText();
    }
    CloseResults(results);
    // Polled, so the main window may take a moment to be enabled again after the results close.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }));
}

TEST_F(Results, ListTheFilesThatCouldNotBeOpened) {
    ASSERT_TRUE(dir_.Write("w.dsw",
                           "Project: \"p\"=.\\p\\p.dsp - Package Owner=<4>\r\n"
                           "Project: \"gone\"=.\\gone.dsp - Package Owner=<4>\r\n"));
    // absent.c is named but never written, and a.h exists but is left out by the header box.
    ASSERT_TRUE(dir_.Write("p/p.dsp", "SOURCE=.\\a.c\r\nSOURCE=.\\absent.c\r\nSOURCE=.\\a.h\r\n"));
    ASSERT_TRUE(dir_.Write("p/a.c", "int a;\r\n"));
    ASSERT_TRUE(dir_.Write("p/a.h", "int b;\r\n"));
    SetItemText(main_, IDC_NAME, dir_.Join("w.dsw"));
    SetChecked(main_, IDC_EXCLUDE_HEADER, true);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    std::string expected =
        Report("w.dsw", "Visual C++ワークスペース", "0x41", 2, 8, 2) +
        "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n"
        // A project that cannot be opened is found while the
        // workspace is read, before any file is counted.
        "\r\n.\\gone.dsp\r\n.\\p\\.\\absent.c\r\n";
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT), expected);
    EXPECT_TRUE(CopyUntilClipboardHolds(results, expected)) << ClipboardText();
    CloseResults(results);
}

TEST_F(Results, ShowTheFlagsOfTheTickedBoxes) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    // The flags add up by box: 0x2 for comments, 0x4 for blank lines, 0x40 for headers, and 0xA0
    // for resource and def together, with 0x1 present in every case. So all five boxes give 0x1 +
    // 0x2 + 0x4 + 0x40 + 0xA0 = 0xE7. The resource, header and def boxes change the flags but not
    // the lines, since main.c is none of these; with comments and blanks out, 6 - 1 - 1 leaves 4.
    const struct {
        bool comments, resource, header, def, blank;
        const char* flags;
        int lines;
    } cases[] = {
        {false, false, false, false, false, "0x1", 6},
        {true, false, false, false, false, "0x3", 5},
        {true, true, true, true, false, "0xE3", 5},
        {false, false, true, false, false, "0x41", 6},
        // The empty line after the last line end is main.c's one blank line.
        {false, false, false, false, true, "0x5", 5},
        {true, true, true, true, true, "0xE7", 4},
    };
    // Each case sets all five boxes, ticked or not, because the same main window serves the whole
    // loop and a tick from the case before would otherwise stay.
    for (const auto& c : cases) {
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, c.comments);
        SetChecked(main_, IDC_EXCLUDE_RESOURCE, c.resource);
        SetChecked(main_, IDC_EXCLUDE_HEADER, c.header);
        SetChecked(main_, IDC_EXCLUDE_DEF, c.def);
        SetChecked(main_, IDC_EXCLUDE_BLANK, c.blank);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr) << c.flags;
        // The size stays at 46 in every case: excluded lines leave the line total, not the byte
        // total.
        EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT),
                  Report("main.c", "Cソースファイル", c.flags, 1, 46, c.lines));
        CloseResults(results);
    }
}

// A solution of C++, C#, VB and a WiX setup (tests/fixtures/vs/mixed,
// figures worked out in its EXPECTED.md): the window names the setup,
// which is not read, after the figures.
TEST_F(Results, NameTheProjectsThatAreNotRead) {
    std::string path = std::string(LM_FIXTURES_DIR) + "\\vs\\mixed\\Mixed.sln";
    // Whatever slashes LM_FIXTURES_DIR is written with, the window gets a path with backslashes
    // only.
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    SetItemText(main_, IDC_NAME, path);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    // The whole text is compared, so a heading for missing files or for build outputs would fail
    // the test too.
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT),
              Report("Mixed.sln", "Visual Studio ソリューション", "0x1", 7, 624, 40) +
                  "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n\r\nsetup\\setup.wixproj\r\n");
    CloseResults(results);
}

// A UWP-style project (tests/fixtures/vs/uwp): the files that its build
// writes are listed under their own heading, after the missing ones.
TEST_F(Results, ListTheBuildOutputsApart) {
    std::string path = std::string(LM_FIXTURES_DIR) + "\\vs\\uwp\\Uwp.sln";
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    SetItemText(main_, IDC_NAME, path);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    // Names stay as the project writes them, with $(IntDir) and $(GeneratedFilesDir) not expanded.
    // Two files are missing and seven are build outputs; a file that moved from one section to the
    // other would fail the test although the figures stayed the same.
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT),
              Report("Uwp.sln", "Visual Studio ソリューション", "0x1", 7, 302, 22) +
                  "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n"
                  "\r\nWidgets\\Service_i.c\r\nWidgets\\gone.cpp\r\n"
                  "\r\n\r\n以下のファイルはビルドで生成されるため計測していません。\r\n"
                  "\r\nWidgets\\PurchaseOrder.wsdl.h\r\nWidgets\\generated\\Service.h\r\n"
                  "Widgets\\$(GeneratedFilesDir)module.g.cpp\r\nWidgets\\$(IntDir)dlldata.c\r\n"
                  "Widgets\\Widget_i.c\r\nWidgets\\PurchaseOrder.wsdl.c\r\n"
                  "Widgets\\generated\\Service_i.c\r\n");
    CloseResults(results);
}

// The box's flag reaches the count, which makes the code / comment / blank
// split: the report is the engine's for the same request.
TEST_F(Results, LeaveBlankLinesOutWhenTicked) {
    // In Shift_JIS the second byte of 表 is 0x5C, the code of the backslash, so code that looks for
    // separators byte by byte would cut this name in two.
    ASSERT_TRUE(dir_.Write("表.c", "int a;\r\n\r\n  \r\n\t// b\r\n\tint b;\r\n"));
    std::string path = dir_.Join("表.c");
    SetItemText(main_, IDC_NAME, path);
    const struct {
        bool comments, blank;
        ScanFlags flags;
        const char* shown;
    } cases[] = {
        {false, true, kExcludeBlank, "0x5"},
        {true, true, kExcludeComments | kExcludeBlank, "0x7"},
        {false, false, 0, "0x1"},
    };
    for (const auto& c : cases) {
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, c.comments);
        SetChecked(main_, IDC_EXCLUDE_BLANK, c.blank);
        // The request repeats by hand what the boxes were just set to; c.flags has to match
        // c.comments and c.blank, or the two texts differ for no fault of the window.
        CountRequest request;
        request.path = path.c_str();
        request.flags = c.flags;
        request.split = true;
        CountResult result;
        ASSERT_EQ(RunCount(request, result), CountOutcome::kOk);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr) << c.shown;
        std::string text = ItemText(results, IDC_RESULT_TEXT);
        EXPECT_EQ(text, FormatShownText(result));
        // The equality above would also hold if the engine printed a wrong number in both texts,
        // so the flag is checked against a literal as well.
        EXPECT_NE(text.find(std::string("スキャンフラグ\t\t: ") + c.shown + "\r\n"),
                  std::string::npos)
            << c.shown;
        CloseResults(results);
    }
}

// 自動生成コードを除外 sets 0x8: a form's designer header leaves the total,
// and the report is the engine's for the same request.
TEST_F(Results, LeaveGeneratedCodeOutWhenTicked) {
    // 9 lines: a header of 5, a comment, two lines of code, the empty last line.
    ASSERT_TRUE(dir_.Write("表.frm",
                           "VERSION 5.00\r\nBegin VB.Form F\r\n   Caption = \"F\"\r\nEnd\r\n"
                           "Attribute VB_Name = \"F\"\r\n' note\r\nSub A()\r\nEnd Sub\r\n"));
    std::string path = dir_.Join("表.frm");
    SetItemText(main_, IDC_NAME, path);
    // From 9 lines, the header takes 5 and leaves 4, and the comment takes one more and leaves 3.
    // With comments alone out, 8 remain: the comment stands outside the header, so the two
    // exclusions never take the same line. The flags are 0x1 + 0x8 = 0x9, and 0xB with the 0x2 for
    // comments.
    const struct {
        bool comments, generated;
        ScanFlags flags;
        const char* shown;
        int lines;
    } cases[] = {
        {false, true, kExcludeGenerated, "0x9", 4},
        {true, true, kExcludeComments | kExcludeGenerated, "0xB", 3},
        {true, false, kExcludeComments, "0x3", 8},
        {false, false, 0, "0x1", 9},
    };
    for (const auto& c : cases) {
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, c.comments);
        SetChecked(main_, IDC_EXCLUDE_GENERATED, c.generated);
        CountRequest request;
        request.path = path.c_str();
        request.flags = c.flags;
        CountResult result;
        ASSERT_EQ(RunCount(request, result), CountOutcome::kOk);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr) << c.shown;
        std::string text = ItemText(results, IDC_RESULT_TEXT);
        EXPECT_EQ(text, FormatShownText(result));
        // Checked against figures worked out here as well as against the engine: 105 bytes is the
        // whole file, header included, whichever lines are left out.
        EXPECT_EQ(text, Report("表.frm", "VBフォームファイル", c.shown, 1, 105, c.lines));
        CloseResults(results);
    }
}

// The per-file table on the clipboard is the engine's table of the same
// count, in both text formats; each copy button says that it copied.
TEST_F(Results, CopyTheTableFileByFile) {
    // Five sources chosen to give different statuses. absent.c and notes.txt are not written;
    // app.rc is, but the resource box leaves it out. 能 and ソ, like 表, end in the byte 0x5C in
    // Shift_JIS.
    ASSERT_TRUE(dir_.Write("表\\p.dsp",
                           "SOURCE=.\\能.c\r\nSOURCE=.\\ソ.h\r\nSOURCE=.\\absent.c\r\n"
                           "SOURCE=.\\notes.txt\r\nSOURCE=.\\app.rc\r\n"));
    ASSERT_TRUE(dir_.Write("表\\能.c", "int a;\r\n\r\n// c\r\n"));
    ASSERT_TRUE(dir_.Write("表\\ソ.h", "int b;\r\n"));
    ASSERT_TRUE(dir_.Write("表\\app.rc", "// r\r\n"));
    std::string path = dir_.Join("表\\p.dsp");
    SetItemText(main_, IDC_NAME, path);
    SetChecked(main_, IDC_EXCLUDE_RESOURCE, true);
    SetChecked(main_, IDC_EXCLUDE_BLANK, true);

    // These flags must name the same two boxes as are ticked above, or the engine's table is not
    // the one that the window copies.
    CountRequest request;
    request.path = path.c_str();
    request.flags = kExcludeResource | kExcludeBlank;
    request.split = true;
    CountResult result;
    ASSERT_EQ(RunCount(request, result), CountOutcome::kOk);
    // The list as it opens: every file in reading order, in Japanese.
    const std::string table = FormatTsv(result, Wording::kJapanese);
    // The expected table is checked first: it has to begin with the Japanese header and hold an
    // excluded, a missing and an uncounted file. Without this, a table that lacked them on both
    // sides would still compare equal.
    ASSERT_NE(table.find("能.c"), std::string::npos);
    ASSERT_EQ(table.find("ファイル\tプロジェクト\t状態\t"), 0u);
    ASSERT_NE(table.find("\t除外 (リソース)\t"), std::string::npos);
    ASSERT_NE(table.find("\t存在しない\t"), std::string::npos);
    ASSERT_NE(table.find("\t対象外\t"), std::string::npos);

    SetClipboardText("before");
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT), FormatShownText(result));
    EXPECT_EQ(ItemText(results, IDC_COPY_FILES), "ファイル別にコピー");
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_TRUE(CopyUntilClipboardHolds(results, table, IDC_COPY_FILES)) << ClipboardText();
    EXPECT_EQ(ClipboardUnicodeText(), table);
    // The button's own caption gives way to the notice and has to come back within 4 seconds.
    // Waiting for that here also matters further down, where this button must show its usual
    // caption while the other one shows the notice.
    EXPECT_EQ(ItemText(results, IDC_COPY_FILES), "コピーしました");
    EXPECT_TRUE(
        WaitUntil([&] { return ItemText(results, IDC_COPY_FILES) == "ファイル別にコピー"; }, 4000));

    const std::string report = FormatShownText(result);
    EXPECT_TRUE(CopyUntilClipboardHolds(results, report)) << ClipboardText();
    EXPECT_EQ(ClipboardUnicodeText(), report);
    EXPECT_EQ(ItemText(results, IDC_COPY), "コピーしました");
    // Only the button that was clicked reports the copy.
    EXPECT_EQ(ItemText(results, IDC_COPY_FILES), "ファイル別にコピー");
    EXPECT_TRUE(WaitUntil([&] { return ItemText(results, IDC_COPY) == "結果をコピー"; }, 4000));
    CloseResults(results);
}

TEST_F(Results, ShowTheIconAndKeepTheButtonsClearOfTheText) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    // WM_GETICON answers 0 when no icon of that size has been set for the window.
    EXPECT_NE(SendMessageA(results, WM_GETICON, ICON_SMALL, 0), 0);
    EXPECT_NE(SendMessageA(results, WM_GETICON, ICON_BIG, 0), 0);
    // Made as small as it goes, every button stays whole, inside the client
    // area and above the text box.
    for (SIZE size : {SIZE{1, 1}, SIZE{120, 60}, SIZE{260, 30}}) {
        // The size asked for need not be the size the window takes, so the client area is read
        // back before anything is compared with it.
        SetWindowPos(results, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        RECT client;
        GetClientRect(results, &client);
        RECT text;
        GetWindowRect(GetDlgItem(results, IDC_RESULT_TEXT), &text);
        // GetWindowRect gives screen coordinates; mapping from nullptr to the results window turns
        // them into its client coordinates. The 2 is the number of points, as a RECT is mapped as
        // its two corners.
        MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&text), 2);
        for (int id : {IDCANCEL, IDC_COPY, IDC_COPY_FILES}) {
            RECT button;
            GetWindowRect(GetDlgItem(results, id), &button);
            MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&button), 2);
            EXPECT_LE(button.right, client.right) << id << " at " << size.cx;
            EXPECT_LE(button.bottom, text.top) << id << " at " << size.cx;
        }
        // However small the window, the text box keeps some height and is not turned inside out by
        // the buttons above it.
        EXPECT_GT(text.bottom, text.top) << size.cx;
    }
    CloseResults(results);
}

// The window opens wide enough for the longest line when the screen allows,
// and no wider than the screen when it does not.
TEST_F(Results, OpenWideEnoughForTheLongestLine) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    for (std::size_t length : {std::size_t{60}, std::size_t{120}, std::size_t{240}}) {
        // This source is never written, so the report lists it as missing, and its name makes a
        // line longer than length characters.
        std::string absent = std::string(length, 'x') + ".c";
        ASSERT_TRUE(dir_.Write("w.dsp", "SOURCE=.\\" + absent + "\r\n"));
        SetItemText(main_, IDC_NAME, dir_.Join("w.dsp"));
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr);
        HWND text = GetDlgItem(results, IDC_RESULT_TEXT);
        RECT r;
        GetWindowRect(results, &r);
        SCROLLINFO scroll = {};
        // GetScrollInfo needs cbSize and fMask filled in beforehand; without them it gives nothing
        // back.
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_ALL;
        GetScrollInfo(text, SB_HORZ, &scroll);
        // The range runs from 0 to nMax inclusive and nPage is the part in view, so nothing is cut
        // off only while nMax is below nPage: 499 with a page of 500 fits, 500 does not. nPage is
        // unsigned, hence the cast.
        bool fits = scroll.nMax < static_cast<int>(scroll.nPage);
        // A window narrower than the work area had room to grow, so its longest line must fit.
        // Otherwise it must be exactly as wide as the work area, and the text may scroll.
        if (r.right - r.left < work.right - work.left) {
            EXPECT_TRUE(fits) << length << ": " << scroll.nMax << " > " << scroll.nPage;
        } else {
            EXPECT_EQ(r.right - r.left, work.right - work.left) << length;
        }
        // The shortest of these fits in the window as the template makes it.
        if (length == 60) {
            EXPECT_TRUE(fits);
        }
        CloseResults(results);
    }
}

// A Visual Studio 2019 solution in the window: the figures worked out by
// hand in tests/fixtures/vs/EXPECTED.md (shared items once, C# counted).
TEST_F(Results, ASolutionCountsItsProjectsFiles) {
    std::string path = std::string(LM_FIXTURES_DIR) + "\\vs\\Solution.sln";
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    // The expected flags are a bare 0x1, so the comment box must be clear.
    SetChecked(main_, IDC_EXCLUDE_COMMENTS, false);
    for (const char* name : {"Solution.sln", "Solution.slnx"}) {
        // The 12 is the length of Solution.sln; cutting it off leaves the folder with its
        // backslash, to which either name is added. Both forms of the solution must give the same
        // figures, and only the name in the title differs.
        std::string chosen = path.substr(0, path.size() - 12) + name;
        SetItemText(main_, IDC_NAME, chosen);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr) << name;
        EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT),
                  Report(name, "Visual Studio ソリューション", "0x1", 14, 1167, 83));
        CloseResults(results);
    }
}

TEST_F(Results, TwoCountsInARowGiveTheSameReport) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    std::string first;
    for (int round = 0; round < 2; ++round) {
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr);
        std::string text = ItemText(results, IDC_RESULT_TEXT);
        if (round == 0) {
            first = text;
        } else {
            EXPECT_EQ(text, first);
        }
        CloseResults(results);
    }
    // The counts left the current directory as it was: the bare name is
    // looked for there, not in the folder of the file counted before.
    SetItemText(main_, IDC_NAME, "main.c");
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    std::string text = ItemText(results, IDC_RESULT_TEXT);
    EXPECT_NE(text, first);
    // The last 10 characters are the line end, the six of main.c and another line end. The end is
    // what is checked, because the title holds the name in either case.
    EXPECT_EQ(text.substr(text.size() - 10), "\r\nmain.c\r\n");
    CloseResults(results);
}

// The text box, the tabs and the list fill the client area below the
// button row, at any size, in that order.
TEST_F(Results, KeepTheTextTabsAndListFillingTheWindow) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    HWND text = GetDlgItem(results, IDC_RESULT_TEXT);
    EXPECT_EQ(GetWindowLongA(text, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    RECT button;
    GetWindowRect(GetDlgItem(results, IDCANCEL), &button);
    // The close button's height stands for the whole button row, so the text box has to begin
    // exactly that far down.
    LONG row = button.bottom - button.top;
    auto place = [&](int id) {
        RECT r;
        GetWindowRect(GetDlgItem(results, id), &r);
        MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const SIZE sizes[] = {{0, 0}, {700, 500}, {300, 200}, {200, 40}, {900, 900}};
    for (const SIZE& size : sizes) {
        // The first entry, 0 by 0, is no size to set: it checks the layout as the window opens,
        // before any resizing.
        if (size.cx != 0) {
            SetWindowPos(results, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        }
        RECT client;
        GetClientRect(results, &client);
        RECT box = place(IDC_RESULT_TEXT);
        RECT tabs = place(IDC_RESULT_VIEWS);
        RECT list = place(IDC_RESULT_LIST);
        EXPECT_EQ(box.left, 0) << size.cx;
        EXPECT_EQ(box.top, row) << size.cx;
        EXPECT_EQ(box.right, client.right) << size.cx;
        EXPECT_GT(box.bottom, box.top) << size.cx;
        // A RECT's bottom lies just past its last row, so equal values mean that the two controls
        // touch with neither a gap nor an overlap.
        EXPECT_EQ(tabs.top, box.bottom) << size.cx;
        EXPECT_EQ(list.top, tabs.bottom) << size.cx;
        EXPECT_EQ(list.bottom, client.bottom) << size.cx;
        EXPECT_EQ(list.right, client.right) << size.cx;
        EXPECT_EQ(tabs.right, client.right) << size.cx;
        // The list has at least as much room as the report.
        EXPECT_GE(list.bottom - list.top, box.bottom - box.top) << size.cx;
    }
    CloseResults(results);
}

TEST_F(Results, OpenCentredOnTheScreen) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    // With the main window in the top left corner, a results window centred on its owner would
    // land elsewhere than one centred on the screen.
    SetWindowPos(main_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    RECT r;
    GetWindowRect(results, &r);
    RECT screen;
    // The whole screen counts here, not the work area without the taskbar. The desktop's client
    // area starts at 0, so right and bottom are its width and height.
    GetClientRect(GetDesktopWindow(), &screen);
    // The halves are whole numbers, rounded down: a window 601 wide on a screen of 1024 belongs at
    // 211, since 423 / 2 drops the remainder.
    EXPECT_EQ(r.left, (screen.right - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (screen.bottom - (r.bottom - r.top)) / 2);
    CloseResults(results);
}

}  // namespace
}  // namespace lm::test
