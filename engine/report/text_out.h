// Where a formatter writes its text: into a string kept whole (the window,
// the tests), or through a buffer handed on in chunks to a writer (standard
// output), so that a table of 300 000 files never stands whole in memory.
// A formatter appends to Text() and calls LineDone() at each line's end; a
// chunk is handed on only there, so a writer never sees a line end cut.
#pragma once

#include <cstddef>
#include <string>

namespace lm {

class TextOut {
  public:
    // True when the writer took every byte.
    using Writer = bool (*)(void* context, const char* data, std::size_t size);

    // The chunks' size: large enough that a write costs little a byte.
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    TextOut(Writer writer, void* context) : out_(&own_), writer_(writer), context_(context) {}
    explicit TextOut(std::string* whole) : out_(whole) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    // The text so far that is not handed on yet; formatters append to it.
    std::string& Text() { return *out_; }

    // A line ended: with a writer, hands the text on once it fills a chunk.
    void LineDone() {
        if (writer_ != nullptr && out_->size() >= kChunkBytes) Hand();
    }

    // Hands the rest on. False when any write failed (the text after a
    // failed write is dropped).
    bool Finish();

  private:
    void Hand();

    std::string own_;
    std::string* out_;
    Writer writer_ = nullptr;
    void* context_ = nullptr;
    bool failed_ = false;
};

}  // namespace lm
