// The diff count through the window: 比較元 filled, 計測開始 makes the diff
// count of 比較元 against the name box and the results window shows its
// report and copies its table; 比較元 empty, the count is as before; drops
// fill the box they land on.
#include <windows.h>

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>
#include <string>

#include "engine/diff/diff_count.h"
#include "engine/report/formatters_diff.h"
#include "resources/resource_ids.h"
#include "support/file_faults.h"
#include "support/system_error.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

class DiffWindow : public AppFixture {
  protected:
    void WriteVersions() {
        ASSERT_TRUE(dir_.Write("v1\\p.dsp", "SOURCE=.\\main.c\r\nSOURCE=.\\old.c\r\n"));
        ASSERT_TRUE(
            dir_.Write("v1\\main.c", "// main\r\nint main(void)\r\n{\r\n    return 0;\r\n}\r\n"));
        ASSERT_TRUE(dir_.Write("v1\\old.c", "int old;\r\n"));
        // main.c: a comment changed and a line inserted; old.c gone, new.c new.
        ASSERT_TRUE(dir_.Write("v2\\p.vcxproj",
                               "<Project><ItemGroup><ClCompile Include=\"main.c\" />"
                               "<ClCompile Include=\"new.c\" /></ItemGroup></Project>"));
        ASSERT_TRUE(dir_.Write("v2\\main.c",
                               "// the entry\r\nint main(void)\r\n{\r\n    int unused = 0;\r\n    "
                               "return 0;\r\n}\r\n"));
        ASSERT_TRUE(dir_.Write("v2\\new.c", "int a;\r\nint b;\r\n"));
    }

    DiffResult EngineDiff(ScanFlags flags) {
        DiffResult r;
        DiffRequest request;
        std::string oldPath = dir_.Join("v1\\p.dsp");
        std::string newPath = dir_.Join("v2\\p.vcxproj");
        request.oldPath = oldPath.c_str();
        request.newPath = newPath.c_str();
        request.flags = flags;
        EXPECT_EQ(RunDiff(request, r), CountOutcome::kOk);
        return r;
    }

    TempDir dir_;
};

TEST_F(DiffWindow, ABaselineMakesTheDiffCountAndItsTable) {
    WriteVersions();
    SetItemText(main_, IDC_BASELINE, dir_.Join("v1\\p.dsp"));
    SetItemText(main_, IDC_NAME, dir_.Join("v2\\p.vcxproj"));
    for (bool comments : {false, true}) {
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, comments);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr);
        DiffResult engine = EngineDiff(comments ? kExcludeComments : 0);
        std::string shown = ItemText(results, IDC_RESULT_TEXT);
        EXPECT_EQ(shown, FormatDiffShownText(engine));
        // The figures worked by hand: main.c one line inserted (and its
        // comment changed unless comments are left out), new.c's 3 lines
        // added, old.c's 2 deleted.
        const char* steps = comments ? "差分ステップ数\t\t: 4 行" : "差分ステップ数\t\t: 5 行";
        EXPECT_NE(shown.find(steps), std::string::npos) << shown;
        EXPECT_NE(shown.find("比較元 「p.dsp」"), std::string::npos) << shown;
        // The list opens on the pairs, in their own columns, before the new
        // side's views.
        EXPECT_EQ(SendMessageA(GetDlgItem(results, IDC_RESULT_VIEWS), TCM_GETITEMCOUNT, 0, 0), 3);
        HWND list = GetDlgItem(results, IDC_RESULT_LIST);
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0),
                  static_cast<LRESULT>(engine.pairs.size() + 1));
        const char* headers[] = {"ファイル", "比較元ファイル", "状態", "追加",
                                 "変更",     "削除",           "同一"};
        for (int c = 0; c < 7; ++c) {
            char name[64] = {};
            LVCOLUMNA column = {};
            column.mask = LVCF_TEXT;
            column.pszText = name;
            column.cchTextMax = sizeof name;
            SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(&column));
            EXPECT_STREQ(name, headers[c]) << c;
        }
        EXPECT_TRUE(CopyUntilClipboardHolds(results, FormatDiffTsv(engine, Wording::kJapanese),
                                            IDC_COPY_FILES))
            << ClipboardText();
        CloseResults(results);
    }
    // 比較元 emptied: the count as before.
    SetItemText(main_, IDC_BASELINE, "");
    SetChecked(main_, IDC_EXCLUDE_COMMENTS, false);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(
        ItemText(results, IDC_RESULT_TEXT).rfind("プロジェクトファイル 「p.vcxproj」 結果", 0), 0u);
    CloseResults(results);
}

TEST_F(DiffWindow, ABaselineThatCannotBeReadIsNamed) {
    WriteVersions();
    SetItemText(main_, IDC_BASELINE, dir_.Join("v1\\none.dsp"));
    SetItemText(main_, IDC_NAME, dir_.Join("v2\\p.vcxproj"));
    Press(main_, IDC_START);
    std::string text;
    HWND box = WaitForMessage(&text);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(text.find("none.dsp"), std::string::npos) << text;
    EXPECT_EQ(text.find("p.vcxproj"), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// A file of the new side that fails a read ends the diff, and the message
// names that side's file and the system's reason.
TEST_F(DiffWindow, AFileThatFailsToReadIsNamedWithItsReason) {
    WriteVersions();
    SetItemText(main_, IDC_BASELINE, dir_.Join("v1\\p.dsp"));
    SetItemText(main_, IDC_NAME, dir_.Join("v2\\p.vcxproj"));
    FileFaultPlan plan;
    plan.pathPart = "v2\\new.c";
    plan.readError = ERROR_CRC;
    PlanFileFaults(&plan);
    Press(main_, IDC_START);
    std::string text;
    HWND box = WaitForMessage(&text);
    PlanFileFaults(nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(text.find("「new.c」"), std::string::npos) << text;
    EXPECT_NE(text.find(SystemErrorText(ERROR_CRC)), std::string::npos) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

HGLOBAL MakeDrop(const std::string& name, POINT at) {
    std::string list = name + '\0' + '\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = at;
    drop->fNC = FALSE;
    drop->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(block);
    return block;
}

// The middle of a control, in the main window's client coordinates.
POINT MiddleOf(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ScreenToClient(dialog, &p);
    return p;
}

TEST_F(DiffWindow, DropsFillTheBoxTheyLandOn) {
    SetItemText(main_, IDC_NAME, "name.c");
    SetItemText(main_, IDC_BASELINE, "base.c");
    PostMessageA(
        main_, WM_DROPFILES,
        reinterpret_cast<WPARAM>(MakeDrop("C:\\v1\\表.dsw", MiddleOf(main_, IDC_BASELINE))), 0);
    EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, IDC_BASELINE) == "C:\\v1\\表.dsw"; }));
    EXPECT_EQ(ItemText(main_, IDC_NAME), "name.c");
    PostMessageA(main_, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop("C:\\v2\\app.sln", MiddleOf(main_, IDC_NAME))),
                 0);
    EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, IDC_NAME) == "C:\\v2\\app.sln"; }));
    EXPECT_EQ(ItemText(main_, IDC_BASELINE), "C:\\v1\\表.dsw");
    // Anywhere else on the window: the name box, as before.
    PostMessageA(main_, WM_DROPFILES,
                 reinterpret_cast<WPARAM>(MakeDrop("C:\\v3\\x.c", MiddleOf(main_, IDC_ABOUT))), 0);
    EXPECT_TRUE(WaitUntil([&] { return ItemText(main_, IDC_NAME) == "C:\\v3\\x.c"; }));
    EXPECT_EQ(ItemText(main_, IDC_BASELINE), "C:\\v1\\表.dsw");
}

}  // namespace
}  // namespace lm::test
