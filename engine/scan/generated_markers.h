// The search for a tool's marker (the kMarker and kMarkerPair rows of
// kGeneratedRows) in the first kMarkerLines lines of a text, fed in pieces
// of any size: what a piece ends in is kept for the next, so a marker across
// two pieces is found. It reads only the start of a text and stops there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/scan/byte_search.h"

namespace lm {

class MarkerSearch {
  public:
    // The next units of the text, after its mark: bytes, or 16-bit units
    // in kind's byte order (2 * units bytes). False once the answer is
    // known, so that no more need be fed.
    bool Feed(const char* data, std::size_t units, TextUnits kind);
    // Whether the lines fed so far hold a marker: after the last piece, or
    // once Feed has said that no more is needed.
    bool Found() const { return found_; }

    // The longest marker, in units.
    static std::size_t LongestMarker();

  private:
    static constexpr std::size_t kKeep = 64;     // more than any marker
    static constexpr std::size_t kChunk = 2048;  // UTF-16 units folded at once
    void Take(const char* data, std::size_t units, TextUnits kind);
    void Search(const char* text, std::size_t n);
    void SearchJoin(const char* folded, std::size_t n);
    void Keep(const char* folded, std::size_t n);
    void Mark(std::uint64_t bit, std::uint64_t need);

    char kept_[2 * kKeep];  // the end of the last piece, in lower case, and room to join
    std::size_t keptSize_ = 0;
    std::size_t lineFeeds_ = 0;
    std::uint64_t seen_ = 0;  // a bit for each text of a marker row found
    bool found_ = false;
    bool linesDone_ = false;
};

// Whether the first kMarkerLines lines of text (after its mark) hold a marker.
bool HasGeneratedMarker(const char* data, std::size_t units, TextUnits kind);

}  // namespace lm
