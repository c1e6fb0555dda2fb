// The results window's list: a report-style list view that shows one of the
// count's tables (one row a file, or one row a project), chosen by a tab.
// The list is virtual: it asks for each cell as it draws it, so a count of
// 300 000 files shows at once. A click on a column header sorts by it, a
// second click the other way; the total row stays last. What it copies is
// what it shows, in its order.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/count_result.h"
#include "engine/diff/diff_result.h"
#include "engine/report/result_table.h"

namespace lm {

class ResultList {
  public:
    ResultList() = default;
    ResultList(const ResultList&) = delete;
    ResultList& operator=(const ResultList&) = delete;

    // Takes the tab strip and the list view of a dialog, makes the views of
    // result (with a diff count's, the pairs first, then its new side's
    // views) and shows the first. False when memory ran out.
    [[nodiscard]] bool Attach(HWND tabs, HWND list, const CountResult& result,
                              const DiffResult* diff = nullptr);

    // The dialog's WM_NOTIFY from the tabs or the list; true when used.
    bool OnNotify(const NMHDR& header);

    // The width of the widest view's columns together, in pixels.
    int ContentWidth();

    // The shown view as TSV with Japanese words, rows in the shown order.
    // Throws std::bad_alloc.
    std::string CopyText() const;

    // The table shown and its row at a list position (kTotalRow for the
    // total row), for the double-click.
    const ResultTable& Shown() const { return *views_[view_]; }
    std::size_t ShownView() const { return view_; }
    std::uint32_t RowAt(int item) const;

    // Whether the view shown is a diff's pairs (its rows are no file of the
    // count's).
    bool ShowsPairs() const { return pairsView_ && view_ == 0; }

    // Called with the row of a double-clicked line (not the total row).
    void SetOnOpen(void (*onOpen)(void* context, std::size_t view, std::uint32_t row),
                   void* context) {
        onOpen_ = onOpen;
        openContext_ = context;
    }

  private:
    void ShowView(std::size_t view);
    // Each column's width for its header and its first rows' texts.
    std::vector<int> ColumnWidths(std::size_t view);
    void Sort(std::size_t column);
    void MarkSortedColumn();
    void FillCell(NMLVDISPINFOA& info);
    void FillCellW(NMLVDISPINFOW& info);

    HWND tabs_ = nullptr;
    HWND list_ = nullptr;
    std::vector<std::unique_ptr<ResultTable>> views_;
    std::size_t view_ = 0;
    bool pairsView_ = false;            // views_[0] is a diff's pairs
    std::vector<std::uint32_t> order_;  // the shown rows, without the total row
    int sortColumn_ = -1;
    bool descending_ = false;
    std::string cell_;  // the text last handed to the list
    std::wstring wideCell_;
    void (*onOpen_)(void*, std::size_t, std::uint32_t) = nullptr;
    void* openContext_ = nullptr;
};

}  // namespace lm
