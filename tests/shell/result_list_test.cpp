// The results window's list, as a user sees it: each view (a click on its
// tab) holds the engine's rows, every cell; a click on a header sorts, a
// second the other way; the copy is the rows shown; a double-click shows the
// file in Explorer.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "engine/report/result_table.h"
#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// The list's cells, every row and column, as it shows them.
Rows ListRows(HWND list) {
    Rows rows;
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            char text[1024] = {};
            LVITEMA item = {};
            item.iSubItem = c;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&item));
            row.push_back(text);
        }
        rows.push_back(row);
    }
    return rows;
}

// The headers' texts and whether each is right-aligned.
std::vector<std::string> Headers(HWND list, std::vector<bool>* right) {
    std::vector<std::string> names;
    for (int c = 0;; ++c) {
        char text[256] = {};
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        if (SendMessageA(list, LVM_GETCOLUMNA, static_cast<WPARAM>(c),
                         reinterpret_cast<LPARAM>(&column)) == FALSE)
            break;
        names.push_back(text);
        right->push_back((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT);
    }
    return names;
}

// The rows that the engine's table gives, shown as the list shows them.
Rows TableRows(const ResultTable& table, const std::vector<std::uint32_t>& order) {
    Rows rows;
    std::vector<std::uint32_t> all = order;
    if (table.HasTotal()) all.push_back(kTotalRow);
    for (std::uint32_t row : all) {
        std::vector<std::string> cells;
        for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
            std::string text;
            ShownCell(table, row, c, &text);
            cells.push_back(text);
        }
        rows.push_back(cells);
    }
    return rows;
}

// A click as the mouse gives it, at the middle of a rectangle of control.
void ClickAt(HWND control, const RECT& r, bool twice = false) {
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(control, WM_LBUTTONUP, 0, at);
    if (twice) {
        PostMessageA(control, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        PostMessageA(control, WM_LBUTTONUP, 0, at);
    }
}

void ClickTab(HWND results, int index) {
    HWND tabs = GetDlgItem(results, IDC_RESULT_VIEWS);
    RECT r = {};
    SendMessageA(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    ClickAt(tabs, r);
}

void ClickHeader(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT r = {};
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&r));
    // Scrolled into view first: a header beyond the list's width takes no click.
    SendMessageA(list, LVM_SCROLL, static_cast<WPARAM>(r.left), 0);
    SendMessageA(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&r));
    ClickAt(header, r);
}

std::string Ungrouped(std::string text) {
    std::string out;
    for (char c : text)
        if (c != ',') out += c;
    return out;
}

// The TSV rows of a copy.
Rows TsvRows(const std::string& text) {
    Rows rows;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::vector<std::string> row;
        std::string line = text.substr(start, end - start);
        std::size_t from = 0;
        for (;;) {
            std::size_t tab = line.find('\t', from);
            row.push_back(line.substr(from, tab == std::string::npos ? tab : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
        rows.push_back(row);
        start = end + 2;
    }
    return rows;
}

struct ViewCase {
    const char* tab;
    std::vector<std::string> headers;
};

const ViewCase kViews[] = {
    {"ファイル別",
     {"ファイル", "プロジェクト", "状態", "コード", "コメント", "空行", "自動生成", "行数",
      "バイト"}},
    {"プロジェクト別",
     {"プロジェクト", "種類", "状態", "ファイル数", "コード", "コメント", "空行", "自動生成",
      "行数", "バイト"}},
};

class ResultList : public AppFixture {
  protected:
    // Counts the solution of every kind of project in the window and beside
    // it through the engine.
    HWND CountSolution(ScanFlags flags) {
        path_ = std::string(LM_FIXTURES_DIR) + "\\vs\\Solution.sln";
        for (char& c : path_) {
            if (c == '/') c = '\\';
        }
        SetItemText(main_, IDC_NAME, path_);
        SetChecked(main_, IDC_EXCLUDE_COMMENTS, (flags & kExcludeComments) != 0);
        SetChecked(main_, IDC_EXCLUDE_BLANK, (flags & kExcludeBlank) != 0);
        SetChecked(main_, IDC_EXCLUDE_HEADER, (flags & kExcludeHeader) != 0);
        CountRequest request;
        request.path = path_.c_str();
        request.flags = flags;
        request.split = true;
        result_ = CountResult();
        if (RunCount(request, result_) != CountOutcome::kOk) return nullptr;
        return CountAndWaitForResults();
    }

    std::string path_;
    CountResult result_;
};

TEST_F(ResultList, EachViewHoldsTheEnginesRows) {
    for (ScanFlags flags :
         {ScanFlags{0}, ScanFlags{kExcludeComments | kExcludeBlank}, ScanFlags{kExcludeHeader}}) {
        SCOPED_TRACE(flags);
        HWND results = CountSolution(flags);
        ASSERT_NE(results, nullptr);
        HWND list = GetDlgItem(results, IDC_RESULT_LIST);
        EXPECT_NE(GetWindowLongA(list, GWL_STYLE) & LVS_REPORT, 0);
        FileTable files(result_);
        ProjectTable projects(result_);
        const ResultTable* tables[] = {&files, &projects};
        for (int v : {0, 1, 0}) {
            SCOPED_TRACE(kViews[v].tab);
            ClickTab(results, v);
            Rows expected = TableRows(*tables[v], ReadingOrder(*tables[v]));
            ASSERT_TRUE(WaitUntil([&] { return ListRows(list) == expected; }, 5000));
            std::vector<bool> right;
            EXPECT_EQ(Headers(list, &right), kViews[v].headers);
            for (std::size_t c = 0; c < right.size(); ++c) {
                EXPECT_EQ(right[c], tables[v]->Column(c).kind == CellKind::kNumber) << c;
            }
            // The window opened wide enough for every column of each view
            // (the screen allowing).
            int sum = 0;
            for (std::size_t c = 0; c < right.size(); ++c)
                sum += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, c, 0));
            RECT client;
            GetClientRect(list, &client);
            RECT work;
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            RECT outer;
            GetWindowRect(results, &outer);
            if (outer.right - outer.left < work.right - work.left) {
                EXPECT_LE(sum, client.right);
            }
        }
        // The project view's total row is the report's figures.
        ClickTab(results, 1);
        ASSERT_TRUE(WaitUntil([&] { return ListRows(list).size() == projects.RowCount() + 1; }));
        std::vector<std::string> total = ListRows(list).back();
        EXPECT_EQ(total[0], "合計");
        EXPECT_EQ(Ungrouped(total[3]), std::to_string(result_.fileCount));
        EXPECT_EQ(Ungrouped(total[8]), std::to_string(result_.totalLines));
        EXPECT_EQ(Ungrouped(total[9]), std::to_string(result_.totalBytes));
        std::string report = ItemText(results, IDC_RESULT_TEXT);
        EXPECT_NE(report.find("ファイル数\t\t: " + Ungrouped(total[3]) + "\r\n"),
                  std::string::npos);
        EXPECT_NE(report.find("総行数\t\t\t: " + Ungrouped(total[8]) + " 行"), std::string::npos);
        CloseResults(results);
    }
}

// The statuses in the user's words, from fixtures worked out by hand
// (tests/fixtures/vs/EXPECTED.md): the seven files that the UWP project's
// build writes, the mixed solution's setup project that is not read, and
// the solution itself as the project of its own items.
TEST_F(ResultList, BuildOutputsAndProjectsNotReadInTheirWords) {
    const struct {
        const char* chosen;
        int view;
        std::vector<std::pair<std::string, std::string>> rows;  // first cell, 状態
        std::size_t builtRows;                                  // rows of ビルド生成物
    } cases[] = {
        {"\\vs\\uwp\\Uwp.sln",
         0,
         {{"Widgets\\pch.h", "計測"},
          {"Widgets\\$(IntDir)dlldata.c", "ビルド生成物"},
          {"Widgets\\Widget_i.c", "ビルド生成物"},
          {"Widgets\\Widget_p.c", "計測"},
          {"Widgets\\gone.cpp", "存在しない"}},
         7},
        {"\\vs\\mixed\\Mixed.sln",
         1,
         {{"cs\\cs.csproj", "計測"}, {"setup\\setup.wixproj", "対象外"}, {"Mixed.sln", "計測"}},
         0},
        {"\\vs\\mixed\\Mixed.sln", 0, {{"README.md", "対象外"}, {"include\\version.h", "計測"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        std::string path = std::string(LM_FIXTURES_DIR) + c.chosen;
        for (char& ch : path) {
            if (ch == '/') ch = '\\';
        }
        SetItemText(main_, IDC_NAME, path);
        HWND results = CountAndWaitForResults();
        ASSERT_NE(results, nullptr);
        HWND list = GetDlgItem(results, IDC_RESULT_LIST);
        ClickTab(results, c.view);
        auto shows = [&] {
            Rows rows = ListRows(list);
            std::size_t built = 0;
            std::size_t found = 0;
            for (const auto& row : rows) {
                if (row.size() < 3) return false;
                if (row[2] == "ビルド生成物") ++built;
                for (const auto& [first, status] : c.rows) {
                    if (row[0] == first && row[2] == status) ++found;
                }
            }
            return found == c.rows.size() && built == c.builtRows;
        };
        EXPECT_TRUE(WaitUntil(shows, 5000));
        CloseResults(results);
    }
}

TEST_F(ResultList, HeaderClicksSortBothWaysAndTheCopyFollows) {
    HWND results = CountSolution(kExcludeComments);
    ASSERT_NE(results, nullptr);
    HWND list = GetDlgItem(results, IDC_RESULT_LIST);
    FileTable files(result_);
    ProjectTable projects(result_);
    const ResultTable* tables[] = {&files, &projects};
    for (int v : {0, 1}) {
        const ResultTable& table = *tables[v];
        ClickTab(results, v);
        ASSERT_TRUE(WaitUntil(
            [&] { return ListRows(list) == TableRows(table, ReadingOrder(table)); }, 5000));
        for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
            for (bool descending : {false, true}) {
                SCOPED_TRACE(std::string(kViews[v].tab) + " " + table.Column(c).english +
                             (descending ? " down" : " up"));
                std::vector<std::uint32_t> order = ReadingOrder(table);
                SortRows(table, c, descending, &order);
                Rows expected = TableRows(table, order);
                ClickHeader(list, static_cast<int>(c));
                ASSERT_TRUE(WaitUntil([&] { return ListRows(list) == expected; }, 5000));
                // The copy: the header, the rows as shown (digits ungrouped),
                // in CF_TEXT and CF_UNICODETEXT alike.
                const std::string copy = TableTsv(table, order, Wording::kJapanese);
                SetClipboardText("before");
                ASSERT_TRUE(CopyUntilClipboardHolds(results, copy, IDC_COPY_FILES));
                EXPECT_EQ(ClipboardUnicodeText(), copy);
                Rows copied = TsvRows(copy);
                ASSERT_EQ(copied.size(), expected.size() + 1);
                EXPECT_EQ(copied[0], kViews[v].headers);
                for (std::size_t i = 0; i < expected.size(); ++i) {
                    std::vector<std::string> shown = expected[i];
                    for (std::size_t k = 0; k < shown.size(); ++k) {
                        if (table.Column(k).kind == CellKind::kNumber)
                            shown[k] = Ungrouped(shown[k]);
                    }
                    EXPECT_EQ(copied[i + 1], shown) << i;
                }
            }
        }
    }
    CloseResults(results);
}

// A top-level window of any process with that class and title.
struct WindowSearch {
    const std::string* className;
    const std::string* title;
    HWND found;
};

BOOL CALLBACK MatchWindow(HWND w, LPARAM p) {
    auto* s = reinterpret_cast<WindowSearch*>(p);
    if (IsWindowVisible(w) && ClassOf(w) == *s->className && Text(w) == *s->title) {
        s->found = w;
        return FALSE;
    }
    return TRUE;
}

HWND FindAnyWindow(const std::string& className, const std::string& title) {
    WindowSearch search = {&className, &title, nullptr};
    EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void DoubleClickRow(HWND list, int item) {
    RECT r = {};
    r.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&r));
    ClickAt(list, r, true);
}

// A double-click on a file's row opens its folder in Explorer (Wine's
// Explorer titles its window with the folder's name); one on a file that is
// not there, or on the total row, opens nothing.
TEST_F(ResultList, ADoubleClickShowsTheFileInExplorer) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("表示先\\a.c", "int a;\r\n"));
    ASSERT_TRUE(dir.Write("p.dsp", "SOURCE=.\\表示先\\a.c\r\nSOURCE=.\\無い\\b.c\r\n"));
    SetItemText(main_, IDC_NAME, dir.Join("p.dsp"));
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    HWND list = GetDlgItem(results, IDC_RESULT_LIST);
    ASSERT_TRUE(WaitUntil([&] { return ListRows(list).size() == 3; }));
    for (int item : {1, 2}) {
        DoubleClickRow(list, item);
    }
    Sleep(1500);
    EXPECT_EQ(FindAnyWindow("ExplorerWClass", "無い"), nullptr);
    DoubleClickRow(list, 0);
    HWND explorer = nullptr;
    EXPECT_TRUE(WaitUntil([&] {
        explorer = FindAnyWindow("ExplorerWClass", "表示先");
        return explorer != nullptr;
    }));
    if (explorer != nullptr) PostMessageA(explorer, WM_CLOSE, 0, 0);
    // The results window stays as it was.
    EXPECT_TRUE(IsWindow(results));
    CloseResults(results);
}

// Generated lines in their own column, in the list and in its copy: a form
// whose designer header is 5 of its 8 lines, a resource.h generated whole
// (figures worked out by hand).
TEST_F(ResultList, GeneratedLinesHaveAColumnOfTheirOwn) {
    TempDir dir;
    ASSERT_TRUE(dir.Write("p.vcxproj",
                          "<Project><ItemGroup><None Include=\"f.frm\" />"
                          "<ClInclude Include=\"resource.h\" /></ItemGroup></Project>"));
    ASSERT_TRUE(dir.Write("f.frm",
                          "VERSION 5.00\r\nBegin VB.Form F\r\n   Caption = \"F\"\r\nEnd\r\n"
                          "Attribute VB_Name = \"F\"\r\n' note\r\nx = 1\r\n"));
    ASSERT_TRUE(dir.Write("resource.h", "//{{NO_DEPENDENCIES}}\r\n#define A 1\r\n"));
    SetItemText(main_, IDC_NAME, dir.Join("p.vcxproj"));
    SetChecked(main_, IDC_EXCLUDE_GENERATED, true);
    HWND results = CountAndWaitForResults();
    ASSERT_NE(results, nullptr);
    HWND list = GetDlgItem(results, IDC_RESULT_LIST);
    ClickTab(results, 0);
    // コード, コメント, 空行, 自動生成, 行数 of each file, and the total.
    const std::vector<std::vector<std::string>> figures = {
        {"1", "1", "1", "5", "8"}, {"0", "0", "0", "3", "3"}, {"1", "1", "1", "8", "11"}};
    auto shown = [&] {
        Rows rows = ListRows(list);
        std::vector<std::vector<std::string>> cells;
        for (const auto& row : rows) {
            if (row.size() < 8) return cells;
            cells.push_back({row[3], row[4], row[5], row[6], row[7]});
        }
        return cells;
    };
    ASSERT_TRUE(WaitUntil([&] { return shown() == figures; }, 5000));
    std::vector<bool> right;
    EXPECT_EQ(Headers(list, &right)[6], "自動生成");
    // The report's flag and total: the generated lines left out.
    std::string report = ItemText(results, IDC_RESULT_TEXT);
    EXPECT_NE(report.find("スキャンフラグ\t\t: 0x9\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("総行数\t\t\t: 3 行"), std::string::npos) << report;
    // The copy has the same column: the engine's table of the same count.
    std::string path = dir.Join("p.vcxproj");
    CountRequest request;
    request.path = path.c_str();
    request.flags = kExcludeGenerated;
    request.split = true;
    CountResult result;
    ASSERT_EQ(RunCount(request, result), CountOutcome::kOk);
    FileTable table(result);
    const std::string copy = TableTsv(table, ReadingOrder(table), Wording::kJapanese);
    SetClipboardText("before");
    ASSERT_TRUE(CopyUntilClipboardHolds(results, copy, IDC_COPY_FILES)) << ClipboardText();
    Rows copied = TsvRows(copy);
    ASSERT_GE(copied.size(), 4u);
    EXPECT_EQ(copied[0][6], "自動生成");
    EXPECT_EQ(copied[1][6], "5");
    EXPECT_EQ(copied[2][6], "3");
    EXPECT_EQ(copied[3][6], "8");
    SetChecked(main_, IDC_EXCLUDE_GENERATED, false);
    CloseResults(results);
}

}  // namespace
}  // namespace lm::test
