// The header that the Visual Basic 6 designer writes at the top of a form,
// user control, designer, property page, user document or class module:
//
//   VERSION 5.00                      the first line of the text
//   Object = "{...}#2.0#0"; "x.ocx"   any number
//   Begin VB.Form Form1               the designer's block: Begin and End
//      Caption = "Form1"              nest, and so do BeginProperty and
//      BeginProperty Font ...         EndProperty (a class module writes
//      EndProperty                    BEGIN and END; case is ignored)
//   End
//   Attribute VB_Name = "Form1"       the run of Attribute VB_ lines after it
//
// The header ends with the last line of the Attribute run, or with the
// block's End when none follows; a text that does not start with VERSION
// has none, and a block the text never closes runs to its end. Read line by
// line, in pieces of any size, as a state machine that keeps only the start
// of the line it is in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan/byte_search.h"

namespace lm {

class DesignerHeader {
  public:
    // The next units of the text, after its mark. False once the header's
    // end is known: nothing more need be fed, nor Finish called.
    bool Feed(const char* data, std::size_t units, TextUnits kind);
    // The text has ended (after Feed asked for more each time).
    void Finish();

    // Lines of the header; 0 when the text has none.
    std::uint64_t Lines() const { return endLines_; }
    // Units from the text's start to the header's end, its last line feed
    // included when it has one.
    std::uint64_t EndUnit() const { return end_; }
    bool EndsInLineFeed() const { return endsInLineFeed_; }

  private:
    enum class State : std::uint8_t { kFirstLine, kAfterVersion, kBlock, kAfterBlock, kDone };
    enum class Line : std::uint8_t { kOther, kVersion, kObject, kBegin, kEnd, kAttribute };
    static constexpr std::size_t kWordUnits = 24;  // more than the longest keyword and VB_

    Line Classify() const;
    bool Keyword(const char* word, std::size_t length) const;
    void EndLine(bool lineFeed);
    void MarkEnd(bool lineFeed);

    State state_ = State::kFirstLine;
    std::uint32_t depth_ = 0;
    std::uint64_t position_ = 0;  // units read
    std::uint64_t lines_ = 0;     // lines ended
    std::uint64_t end_ = 0;
    std::uint64_t endLines_ = 0;
    bool endsInLineFeed_ = false;
    // The line being read: its first units after the blanks it starts with,
    // ASCII letters in lower case.
    char word_[kWordUnits] = {};
    std::size_t wordLength_ = 0;
    bool leading_ = true;    // only blanks so far on this line
    bool indented_ = false;  // it starts with a blank
    bool lineEmpty_ = true;  // nothing at all so far on this line
};

}  // namespace lm
