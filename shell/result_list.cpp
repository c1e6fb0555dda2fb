/*
 * Fills an owner-data list view from tables that are built once and then left alone. The state
 * that ties it together is order_, which maps list positions to table rows: changing tabs rebuilds
 * it, a sort rearranges it, and drawing, double-clicks and copying read through it. Attach has to
 * succeed before anything else is useful; until then views_ is empty, and notifications and
 * copying do nothing. After that the control drives the work through OnNotify, which switches
 * views, sorts, supplies cell text or reports an opened row.
 */
#include "shell/result_list.h"

#include <algorithm>
#include <new>

#include "engine/report/diff_table.h"

namespace lm {
namespace {

// The views, in the tabs' order: a caption and the table it shows. Another
// kind of count plugs in its own row here.
struct ViewRow {
    const char* caption;
    std::unique_ptr<ResultTable> (*make)(const CountResult& result);
};

// A diff count's own view, before its new side's.
const char kPairsCaption[] = "比較";

// Attach walks this array twice, once for the tables and once for the captions, so a row's place
// gives both its tab and its index in views_. The lambdas capture nothing, which lets them convert
// to plain function pointers.
constexpr ViewRow kViewRows[] = {
    {"ファイル別",
     [](const CountResult& r) -> std::unique_ptr<ResultTable> {
         return std::make_unique<FileTable>(r);
     }},
    {"プロジェクト別",
     [](const CountResult& r) -> std::unique_ptr<ResultTable> {
         return std::make_unique<ProjectTable>(r);
     }},
};

// Column widths are measured on the header and on this many rows (and the
// total), not on every row of a long list.
constexpr std::uint32_t kMeasuredRows = 300;
// Space beside a cell's text, as the list view pads it.
constexpr int kCellPadding = 16;

}  // namespace

bool ResultList::Attach(HWND tabs, HWND list, const CountResult& result, const DiffResult* diff) {
    tabs_ = tabs;
    list_ = list;
    pairsView_ = diff != nullptr;
    try {
        // All tables are built before the first message to a control. If memory runs out, no tab
        // has been added and the emptied views_ makes OnNotify ignore both controls.
        if (diff != nullptr) views_.push_back(std::make_unique<DiffTable>(*diff));
        for (const ViewRow& row : kViewRows) views_.push_back(row.make(result));
    } catch (const std::bad_alloc&) {
        views_.clear();
        return false;
    }
    SendMessageA(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
    int index = 0;
    // The tab index must equal the index in views_, because OnNotify passes the selected tab
    // straight to ShowView. With a diff the pairs take 0, the files 1 and the projects 2; without
    // one the files take 0.
    auto addTab = [&](const char* caption) {
        TCITEMA item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<char*>(caption);
        SendMessageA(tabs_, TCM_INSERTITEMA, static_cast<WPARAM>(index++),
                     reinterpret_cast<LPARAM>(&item));
    };
    if (diff != nullptr) addTab(kPairsCaption);
    for (const ViewRow& row : kViewRows) addTab(row.caption);
    ShowView(0);
    return true;
}

// The total has no entry in order_, so the position just past the end stands for it: with three
// rows, items 0 to 2 read order_ and item 3 gives kTotalRow. A double-click on empty space arrives
// as -1 and gives kTotalRow too, so it opens nothing.
std::uint32_t ResultList::RowAt(int item) const {
    if (item < 0) return kTotalRow;
    auto position = static_cast<std::size_t>(item);
    return position < order_.size() ? order_[position] : kTotalRow;
}

// The caller must pass an index below views_.size(). Any earlier sort is dropped, since a column
// number means something else in another table.
void ResultList::ShowView(std::size_t view) {
    const ResultTable& table = *views_[view];
    view_ = view;
    sortColumn_ = -1;
    descending_ = false;
    try {
        order_ = ReadingOrder(table);
    } catch (const std::bad_alloc&) {
        // With no order the list still works; it shows just the total row, if the table has one.
        order_.clear();
    }
    // Drawing stays off while the columns are replaced, and the count drops to zero so that no
    // item refers to the old table meanwhile. WM_SETREDRAW must be turned on again below, or the
    // list would stay frozen.
    SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list_, LVM_SETITEMCOUNT, 0, 0);
    while (SendMessageA(list_, LVM_DELETECOLUMN, 0, 0) != FALSE) {
    }
    std::vector<int> widths = ColumnWidths(view);
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        const TableColumn& column = table.Column(c);
        // ColumnWidths returns fewer entries when memory ran out; a column without one gets the
        // padding alone.
        int width = c < widths.size() ? widths[c] : 0;
        LVCOLUMNA item = {};
        item.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        item.fmt = column.kind == CellKind::kNumber ? LVCFMT_RIGHT : LVCFMT_LEFT;
        item.cx = width + kCellPadding;
        item.pszText = const_cast<char*>(column.japanese);
        item.iSubItem = static_cast<int>(c);
        SendMessageA(list_, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&item));
    }
    std::size_t rows = order_.size() + (table.HasTotal() ? 1 : 0);
    SendMessageA(list_, LVM_SETITEMCOUNT, rows, LVSICF_NOSCROLL);
    MarkSortedColumn();
    SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

std::vector<int> ResultList::ColumnWidths(std::size_t view) {
    const ResultTable& table = *views_[view];
    std::vector<int> widths;
    auto textWidth = [&](const char* text) {
        return static_cast<int>(
            SendMessageA(list_, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(text)));
    };
    try {
        // A table of 1000 rows has rows 0 to 299 measured, plus the total. A longer text further
        // down is therefore cut off in its column until the user widens it.
        std::uint32_t measured = std::min<std::uint32_t>(table.RowCount(), kMeasuredRows);
        for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
            int width = textWidth(table.Column(c).japanese);
            auto widen = [&](std::uint32_t row) {
                ShownCell(table, row, c, &cell_);
                width = std::max(width, textWidth(cell_.c_str()));
            };
            // The rows in reading order: the widths do not change with a sort.
            for (std::uint32_t row = 0; row < measured; ++row) widen(row);
            if (table.HasTotal()) widen(kTotalRow);
            widths.push_back(width);
        }
    } catch (const std::bad_alloc&) {
    }
    return widths;
}

int ResultList::ContentWidth() {
    int widest = 0;
    for (std::size_t view = 0; view < views_.size(); ++view) {
        int sum = 0;
        // Adds the same padding as ShowView does, so the sum matches the real columns: widths of
        // 100 and 50 give 182.
        for (int width : ColumnWidths(view)) sum += width + kCellPadding;
        widest = std::max(widest, sum);
    }
    return widest;
}

void ResultList::Sort(std::size_t column) {
    // The first click on a column sorts ascending, the second descending, the third ascending
    // again; another column starts ascending.
    bool descending = sortColumn_ == static_cast<int>(column) ? !descending_ : false;
    try {
        SortRows(*views_[view_], column, descending, &order_);
    } catch (const std::bad_alloc&) {
        return;  // the order shown stays as it was
    }
    // Recorded only after the sort succeeded, so the header arrow and the next click's direction
    // agree with the rows shown.
    sortColumn_ = static_cast<int>(column);
    descending_ = descending;
    MarkSortedColumn();
    InvalidateRect(list_, nullptr, FALSE);
}

void ResultList::MarkSortedColumn() {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list_, LVM_GETHEADER, 0, 0));
    if (header == nullptr) return;
    int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
    // Every column is visited, to remove the arrow from the one sorted before. The format is read
    // first and written back so that the alignment bits survive. With sortColumn_ at -1 no column
    // gets an arrow.
    for (int c = 0; c < columns; ++c) {
        HDITEMA item = {};
        item.mask = HDI_FORMAT;
        SendMessageA(header, HDM_GETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (c == sortColumn_) item.fmt |= descending_ ? HDF_SORTDOWN : HDF_SORTUP;
        SendMessageA(header, HDM_SETITEMA, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
    }
}

void ResultList::FillCell(NMLVDISPINFOA& info) {
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr ||
        info.item.cchTextMax <= 0)
        return;
    try {
        ShownCell(*views_[view_], RowAt(info.item.iItem),
                  static_cast<std::size_t>(info.item.iSubItem), &cell_);
    } catch (const std::bad_alloc&) {
        cell_.clear();
    }
    // The buffer belongs to the list view. The copy is cut to fit and always terminated: a
    // cchTextMax of 260 leaves room for 259 bytes.
    lstrcpynA(info.item.pszText, cell_.c_str(), info.item.cchTextMax);
}

void ResultList::FillCellW(NMLVDISPINFOW& info) {
    if ((info.item.mask & LVIF_TEXT) == 0 || info.item.pszText == nullptr ||
        info.item.cchTextMax <= 0)
        return;
    try {
        ShownCell(*views_[view_], RowAt(info.item.iItem),
                  static_cast<std::size_t>(info.item.iSubItem), &cell_);
        // The length -1 makes the count include the terminator, so "abc" needs 4 units. A failed
        // conversion returns 0 and leaves a blank cell.
        int units = MultiByteToWideChar(CP_ACP, 0, cell_.c_str(), -1, nullptr, 0);
        wideCell_.assign(units > 0 ? static_cast<std::size_t>(units) : 1, L'\0');
        if (units > 0) MultiByteToWideChar(CP_ACP, 0, cell_.c_str(), -1, &wideCell_[0], units);
    } catch (const std::bad_alloc&) {
        wideCell_.assign(1, L'\0');
    }
    lstrcpynW(info.item.pszText, wideCell_.c_str(), info.item.cchTextMax);
}

bool ResultList::OnNotify(const NMHDR& header) {
    if (views_.empty()) return false;
    if (header.hwndFrom == tabs_) {
        if (header.code != TCN_SELCHANGE) return false;
        LRESULT chosen = SendMessageA(tabs_, TCM_GETCURSEL, 0, 0);
        // TCM_GETCURSEL gives -1 when no tab is selected; the shown view then stays.
        if (chosen >= 0 && static_cast<std::size_t>(chosen) < views_.size())
            ShowView(static_cast<std::size_t>(chosen));
        return true;
    }
    if (header.hwndFrom != list_) return false;
    // The notices carry their header first; the casts read the rest.
    switch (header.code) {
        case LVN_GETDISPINFOA:
            FillCell(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header)));
            return true;
        case LVN_GETDISPINFOW:
            FillCellW(*reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header)));
            return true;
        case LVN_COLUMNCLICK: {
            const auto& click = reinterpret_cast<const NMLISTVIEW&>(header);
            if (click.iSubItem >= 0) Sort(static_cast<std::size_t>(click.iSubItem));
            return true;
        }
        case NM_DBLCLK: {
            const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
            std::uint32_t row = RowAt(activate.iItem);
            // The index passed on counts the pairs tab when there is one, so the receiver has to
            // allow for that shift, as ResultsWindow::OnOpen does.
            if (row != kTotalRow && onOpen_ != nullptr) onOpen_(openContext_, view_, row);
            return true;
        }
        default:
            return false;
    }
}

std::string ResultList::CopyText() const {
    // ResultsWindow takes an empty text as nothing to copy and leaves the clipboard alone.
    if (views_.empty()) return std::string();
    return TableTsv(*views_[view_], order_, Wording::kJapanese);
}

}  // namespace lm
