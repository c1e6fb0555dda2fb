#include "engine/scan/generated_lines.h"

#include "engine/scan/line_scan_text.h"

namespace lm {

GeneratedLines::GeneratedLines() : headerCounter_(CountMode::kCStyle, LineSplit::kFull) {}

void GeneratedLines::Start(GeneratedTest test, CountMode mode) {
    test_ = test;
    mode_ = mode;
    whole_ = test == GeneratedTest::kWholeByName;
    markers_ = test == GeneratedTest::kMarkers || test == GeneratedTest::kDesigner;
    header_ = test == GeneratedTest::kDesigner;
    markKnown_ = false;
    units_ = TextUnits::kBytes;
    start_.clear();
    hasOdd_ = false;
    search_ = MarkerSearch();
    designer_ = DesignerHeader();
    headerCounter_.Start(mode, LineSplit::kFull);
    counted_ = 0;
    seen_ = 0;
    open_.clear();
    headerCode_ = 0;
}

// The header's end moved on to designer_.EndUnit(): what lies before it
// goes to the header's counter, the rest of this piece waits in open_.
void GeneratedLines::HeaderUnits(const char* data, std::size_t units) {
    const std::size_t unit = UnitSize(units_);
    std::uint64_t pieceStart = seen_;
    bool more = designer_.Feed(data, units, units_);
    seen_ += units;
    std::uint64_t end = designer_.EndUnit();
    if (end > counted_) {
        // open_ holds the units from counted_ up to this piece.
        std::uint64_t fromOpen = pieceStart - counted_;
        std::uint64_t take = end - counted_;
        if (take <= fromOpen) {
            headerCounter_.Feed(open_.data(), static_cast<std::size_t>(take * unit));
            open_.erase(0, static_cast<std::size_t>(take * unit));
        } else {
            headerCounter_.Feed(open_.data(), open_.size());
            open_.clear();
            headerCounter_.Feed(data, static_cast<std::size_t>((take - fromOpen) * unit));
        }
        counted_ = end;
    }
    if (!more) {
        EndHeader();
        return;
    }
    // What follows the end in this piece may be header still.
    std::uint64_t keepFrom = counted_ > pieceStart ? counted_ - pieceStart : 0;
    open_.append(data + keepFrom * unit, static_cast<std::size_t>((units - keepFrom) * unit));
}

void GeneratedLines::EndHeader() {
    header_ = false;
    open_.clear();
    if (designer_.Lines() == 0) return;
    // The header's text up to its last line feed: the empty line after that
    // is never one of code.
    LineFigures f = headerCounter_.Finish();
    headerCode_ = f.lines - f.comment - f.blank;
}

void GeneratedLines::TakeUnits(const char* data, std::size_t units) {
    if (markers_ && !search_.Feed(data, units, units_)) {
        markers_ = false;
        if (search_.Found()) {
            whole_ = true;
            header_ = false;
        }
    }
    if (header_) HeaderUnits(data, units);
}

void GeneratedLines::Feed(const char* data, std::size_t size) {
    if (whole_ || (!markers_ && !header_)) return;
    if (!markKnown_) {
        // A mark is told by its first 3 bytes.
        std::size_t take = size < 3 - start_.size() ? size : 3 - start_.size();
        start_.append(data, take);
        data += take;
        size -= take;
        if (start_.size() < 3) return;
        scan_text::UnitText text = scan_text::ReadMark(start_.data(), start_.size());
        markKnown_ = true;
        units_ = text.kind;
        std::size_t mark = static_cast<std::size_t>(text.data - start_.data());
        headerCounter_.Feed(start_.data(), mark);
        std::string rest = start_.substr(mark);
        start_.clear();
        Feed(rest.data(), rest.size());
        if (size == 0) return;
    }
    if (units_ == TextUnits::kBytes) {
        TakeUnits(data, size);
        return;
    }
    // UTF-16: whole units only; a cut one is joined to the next piece's byte.
    if (hasOdd_ && size > 0) {
        char joined[2] = {odd_, data[0]};
        hasOdd_ = false;
        ++data;
        --size;
        TakeUnits(joined, 1);
    }
    TakeUnits(data, size / 2);
    if (size % 2 != 0) {
        odd_ = data[size - 1];
        hasOdd_ = true;
    }
}

std::uint64_t GeneratedLines::Finish(std::uint64_t lines) {
    if (!markKnown_ && !start_.empty() && (markers_ || header_)) {
        // A text of fewer bytes than a mark: read as it is.
        std::string text;
        text.swap(start_);
        markKnown_ = true;
        scan_text::UnitText t = scan_text::ReadMark(text.data(), text.size());
        units_ = t.kind;
        std::size_t mark = static_cast<std::size_t>(t.data - text.data());
        headerCounter_.Feed(text.data(), mark);
        if (units_ == TextUnits::kBytes) {
            TakeUnits(text.data() + mark, text.size() - mark);
        } else {
            TakeUnits(text.data() + mark, (text.size() - mark) / 2);
            hasOdd_ = (text.size() - mark) % 2 != 0;
            odd_ = text.back();
        }
    }
    if (markers_ && search_.Found()) whole_ = true;
    if (whole_) return lines;
    if (header_) {
        designer_.Finish();
        std::uint64_t end = designer_.EndUnit();
        // A header to the end of the text takes every unit, an odd last byte too.
        if (end > counted_) headerCounter_.Feed(open_.data(), open_.size());
        if (!designer_.EndsInLineFeed() && end > 0 && hasOdd_) headerCounter_.Feed(&odd_, 1);
        header_ = false;
        if (designer_.Lines() > 0) {
            LineFigures f = headerCounter_.Finish();
            headerCode_ = f.lines - f.comment - f.blank;
        }
    }
    return headerCode_;
}

}  // namespace lm
