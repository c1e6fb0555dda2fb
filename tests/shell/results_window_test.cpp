#include <windows.h>

#include <gtest/gtest.h>
#include <string>

#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

class Results : public AppFixture {
  protected:
    TempDir dir_;
};

std::string Report(const std::string& name, const std::string& kind, const std::string& flags,
                   int files, int bytes, int lines) {
    return "プロジェクトファイル 「" + name + "」 結果\r\n\r\nファイルタイプ\t\t: " + kind +
           "\r\nスキャンフラグ\t\t: " + flags + "\r\n\r\nファイル数\t\t: " + std::to_string(files) +
           "\r\n総ファイルサイズ\t: " + std::to_string(bytes) +
           " バイト\r\n総行数\t\t\t: " + std::to_string(lines) + " 行\r\n";
}

const char kMainC[] =
    "// main\r\nint main(void)\r\n{\r\n    return 0;\r\n}\r\n";  // 46 bytes, 6 lines

TEST_F(Results, ShowTheReportAndCopyIt) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    SetClipboardText("before");
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    std::string expected = Report("main.c", "Cソースファイル", "0x1", 1, 46, 6);
    EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT), expected);
    EXPECT_EQ(ItemText(results, IDCANCEL), "閉じる");
    EXPECT_FALSE(IsWindowEnabled(main_));

    EXPECT_EQ(ClipboardText(), "before");
    for (int copy = 0; copy < 2; ++copy) {
        SetClipboardText("before");
        EXPECT_TRUE(CopyUntilClipboardHolds(results, expected)) << ClipboardText();
    }
    CloseResults(results);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(main_) != FALSE; }));
}

TEST_F(Results, ListTheFilesThatCouldNotBeOpened) {
    ASSERT_TRUE(dir_.Write("w.dsw",
                           "Project: \"p\"=.\\p\\p.dsp - Package Owner=<4>\r\n"
                           "Project: \"gone\"=.\\gone.dsp - Package Owner=<4>\r\n"));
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
    const struct {
        bool comments, resource, header, def;
        const char* flags;
        int lines;
    } cases[] = {
        {false, false, false, false, "0x1", 6},
        {true, false, false, false, "0x3", 5},
        {true, true, true, true, "0xE3", 5},
        {false, false, true, false, "0x41", 6},
    };
    for (const auto& c : cases) {
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, c.comments);
        SetChecked(main_, IDC_EXCLUDE_RESOURCE, c.resource);
        SetChecked(main_, IDC_EXCLUDE_HEADER, c.header);
        SetChecked(main_, IDC_EXCLUDE_DEF, c.def);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr) << c.flags;
        EXPECT_EQ(ItemText(results, IDC_RESULT_TEXT),
                  Report("main.c", "Cソースファイル", c.flags, 1, 46, c.lines));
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
    EXPECT_EQ(text.substr(text.size() - 10), "\r\nmain.c\r\n");
    CloseResults(results);
}

// The text box fills the client area below the button row, at any size.
TEST_F(Results, KeepTheTextBoxFillingTheWindow) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    HWND text = GetDlgItem(results, IDC_RESULT_TEXT);
    EXPECT_EQ(GetWindowLongA(text, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
    RECT button;
    GetWindowRect(GetDlgItem(results, IDCANCEL), &button);
    LONG row = button.bottom - button.top;
    const SIZE sizes[] = {{0, 0}, {700, 500}, {300, 200}, {200, 40}};
    for (const SIZE& size : sizes) {
        if (size.cx != 0) {
            SetWindowPos(results, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        }
        RECT client;
        GetClientRect(results, &client);
        RECT box;
        GetWindowRect(text, &box);
        MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&box), 2);
        EXPECT_EQ(box.left, 0) << size.cx;
        EXPECT_EQ(box.top, row) << size.cx;
        EXPECT_EQ(box.right, client.right) << size.cx;
        LONG height = client.bottom - row;
        EXPECT_EQ(box.bottom - box.top, height < 0 ? 0 : height) << size.cx;
    }
    // The buttons never move.
    RECT after;
    GetWindowRect(GetDlgItem(results, IDC_COPY), &after);
    MapWindowPoints(nullptr, results, reinterpret_cast<POINT*>(&after), 2);
    EXPECT_EQ(after.top, 0);
    CloseResults(results);
}

TEST_F(Results, OpenCentredOnTheScreen) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    SetItemText(main_, IDC_NAME, dir_.Join("main.c"));
    SetWindowPos(main_, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    RECT r;
    GetWindowRect(results, &r);
    RECT screen;
    GetClientRect(GetDesktopWindow(), &screen);
    EXPECT_EQ(r.left, (screen.right - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (screen.bottom - (r.bottom - r.top)) / 2);
    CloseResults(results);
}

}  // namespace
}  // namespace lm::test
