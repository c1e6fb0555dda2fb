// What a reader of a file does with its pieces (FileCounter::Read, and the
// helper that reads them ahead, read_ahead.h).
#pragma once

#include <cstddef>

namespace lm {

class PieceSink {
  public:
    // The next piece, in order: first with the file's first, last once the
    // end was seen (that one maybe empty). False when there is no memory to
    // take it, which ends the read.
    virtual bool Take(const char* data, std::size_t size, bool first, bool last) = 0;

  protected:
    ~PieceSink() = default;
};

}  // namespace lm
