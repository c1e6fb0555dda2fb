// The generated lines of a text that arrives in pieces, the same as
// CountLineFigures finds in the whole text, whatever the pieces' sizes: the
// marker search and the designer's header read each piece as it comes (a
// mark, or a UTF-16 unit, split across pieces is joined first), and the
// header's lines go to a line counter of their own as the header's end
// moves on, so that its lines of code are known when it ends. Of a piece
// only what may still be header is kept: the line being read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scan/byte_search.h"
#include "engine/scan/designer_header.h"
#include "engine/scan/generated_code.h"
#include "engine/scan/generated_markers.h"
#include "engine/scan/line_counter.h"

namespace lm {

class GeneratedLines {
  public:
    GeneratedLines();

    // Starts over for the next text, counted under the rule of mode.
    void Start(GeneratedTest test, CountMode mode);

    // The next piece of the text, as read (its mark included).
    void Feed(const char* data, std::size_t size);

    // The text has ended, with `lines` lines: its generated lines.
    std::uint64_t Finish(std::uint64_t lines);

  private:
    void TakeUnits(const char* data, std::size_t units);
    void HeaderUnits(const char* data, std::size_t units);
    void EndHeader();

    GeneratedTest test_ = GeneratedTest::kNone;
    CountMode mode_ = CountMode::kCStyle;
    bool whole_ = false;    // generated in every line
    bool markers_ = false;  // still looking for a marker
    bool header_ = false;   // still reading a header
    bool markKnown_ = false;
    TextUnits units_ = TextUnits::kBytes;
    std::string start_;  // the first bytes, until the mark is known
    char odd_ = '\0';    // the first byte of a UTF-16 unit the last piece cut
    bool hasOdd_ = false;
    MarkerSearch search_;
    DesignerHeader designer_;
    LineCounter headerCounter_;
    std::uint64_t counted_ = 0;  // units of the header given to headerCounter_
    std::uint64_t seen_ = 0;     // units given to designer_
    std::string open_;           // the units after counted_ read so far: the open line
    std::uint64_t headerCode_ = 0;
};

}  // namespace lm
