/*
 * Finds where a Visual Basic designer header ends while the text arrives in pieces. Feed decodes
 * and folds one unit at a time and keeps the start of the current line in word_. At each line feed
 * EndLine has Classify name the line and moves the state. Each line accepted as header moves the
 * recorded end forward through MarkEnd, so a line that is refused leaves the end after the last
 * accepted one. Finish settles a last line that has no line feed.
 */
#include "engine/scan/designer_header.h"

#include <cstring>

namespace lm {
namespace {

char Fold(unsigned unit) {
    if (unit >= 'A' && unit <= 'Z') return static_cast<char>(unit + ('a' - 'A'));
    // A unit beyond ASCII is in no keyword.
    return unit < 0x80 ? static_cast<char>(unit) : '\x80';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

// A keyword is a whole word: the line ends after it, or a blank or the
// line-end carriage return follows.
bool DesignerHeader::Keyword(const char* word, std::size_t length) const {
    // The length test must come first: word_ is not cleared between lines, so units past
    // wordLength_ may be left from an earlier line.
    if (wordLength_ < length || std::memcmp(word_, word, length) != 0) return false;
    return wordLength_ == length || IsBlank(word_[length]) || word_[length] == '\r';
}

DesignerHeader::Line DesignerHeader::Classify() const {
    if (Keyword("version", 7)) return Line::kVersion;
    if (Keyword("begin", 5) || Keyword("beginproperty", 13)) return Line::kBegin;
    if (Keyword("end", 3) || Keyword("endproperty", 11)) return Line::kEnd;
    if (wordLength_ > 6 && std::memcmp(word_, "object", 6) == 0 &&
        (IsBlank(word_[6]) || word_[6] == '=')) {
        return Line::kObject;
    }
    if (wordLength_ > 9 && std::memcmp(word_, "attribute", 9) == 0 && IsBlank(word_[9])) {
        std::size_t i = 10;
        while (i < wordLength_ && IsBlank(word_[i])) ++i;
        // No underflow: i starts at 10, wordLength_ is at least 10 here, and the loop stops at
        // wordLength_.
        if (wordLength_ - i >= 3 && std::memcmp(word_ + i, "vb_", 3) == 0) return Line::kAttribute;
    }
    return Line::kOther;
}

void DesignerHeader::MarkEnd(bool lineFeed) {
    // Feed has already counted the line feed in position_, so the end lies just past it.
    end_ = position_;
    endLines_ = lines_;
    endsInLineFeed_ = lineFeed;
}

void DesignerHeader::EndLine(bool lineFeed) {
    ++lines_;
    Line line = Classify();
    switch (state_) {
        case State::kFirstLine:
            if (line == Line::kVersion && !indented_) {
                state_ = State::kAfterVersion;
                MarkEnd(lineFeed);
            } else {
                state_ = State::kDone;
            }
            break;
        case State::kAfterVersion:
            if (line == Line::kObject) {
                MarkEnd(lineFeed);
            } else if (line == Line::kBegin) {
                state_ = State::kBlock;
                // Begin, BeginProperty, EndProperty, End takes the depth through 1, 2, 1, 0, and
                // only the 0 leaves the block.
                depth_ = 1;
                MarkEnd(lineFeed);
            } else if (line == Line::kAttribute) {
                state_ = State::kAfterBlock;
                MarkEnd(lineFeed);
            } else {
                state_ = State::kDone;
            }
            break;
        case State::kBlock:
            // Every line inside the block is the designer's.
            if (line == Line::kBegin) ++depth_;
            if (line == Line::kEnd && --depth_ == 0) state_ = State::kAfterBlock;
            MarkEnd(lineFeed);
            break;
        case State::kAfterBlock:
            if (line == Line::kAttribute) {
                MarkEnd(lineFeed);
            } else {
                state_ = State::kDone;
            }
            break;
        case State::kDone:
            break;
    }
    wordLength_ = 0;
    leading_ = true;
    indented_ = false;
    lineEmpty_ = true;
}

bool DesignerHeader::Feed(const char* data, std::size_t units, TextUnits kind) {
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < units && state_ != State::kDone; ++i) {
        unsigned unit = u[i];
        if (kind == TextUnits::kUtf16Le) {
            unit = u[2 * i] | unsigned{u[2 * i + 1]} << 8;
        } else if (kind == TextUnits::kUtf16Be) {
            unit = unsigned{u[2 * i]} << 8 | u[2 * i + 1];
        }
        ++position_;
        if (unit == '\n') {
            EndLine(true);
            continue;
        }
        // Set before blanks are skipped, so a last line of blanks alone still reaches EndLine from
        // Finish.
        lineEmpty_ = false;
        char c = Fold(unit);
        if (leading_ && IsBlank(c)) {
            indented_ = true;
            continue;
        }
        leading_ = false;
        // A run of blanks is kept as one, so that any number of them may
        // stand between Attribute and VB_.
        if (IsBlank(c) && IsBlank(word_[wordLength_ - 1])) continue;
        // The first unit that is not a leading blank always lands here, so wordLength_ - 1 above
        // never wraps. Units past kWordUnits are dropped but still counted in position_.
        if (wordLength_ < kWordUnits) word_[wordLength_++] = c;
    }
    return state_ != State::kDone;
}

void DesignerHeader::Finish() {
    if (state_ == State::kDone) return;
    // The text ends inside the block: the header runs to its end.
    if (state_ == State::kBlock) {
        // The text after the last line feed counts as a line even when empty.
        ++lines_;
        MarkEnd(false);
    } else if (!lineEmpty_) {
        EndLine(false);
    }
    state_ = State::kDone;
}

}  // namespace lm
