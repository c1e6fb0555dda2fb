// Where a formatter writes its text: into a string kept whole (the window,
// the tests), or through a buffer handed on in chunks to a writer (standard
// output), so that a table of 300 000 files never stands whole in memory.
// A formatter appends to Text() and calls LineDone() at each line's end; a
// chunk is handed on only there, so a writer never sees a line end cut.
// The per-file outputs may make their rows on several threads
// (row_blocks.h): each block of rows is made into a string of its own that
// notes where a chunk may end, and is then taken in list order.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lm {

class TextOut {
  public:
    // True when the writer took every byte.
    using Writer = bool (*)(void* context, const char* data, std::size_t size);

    // The chunks' size: large enough that a write costs little a byte.
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    TextOut(Writer writer, void* context) : out_(&own_), writer_(writer), context_(context) {}
    explicit TextOut(std::string* whole) : out_(whole) {}
    // Whole, noting in cuts each line end where a chunk may end (the text
    // since the last cut has reached kChunkBytes).
    TextOut(std::string* whole, std::vector<std::size_t>* cuts) : out_(whole), cuts_(cuts) {}
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    // The text so far that is not handed on yet; formatters append to it.
    std::string& Text() { return *out_; }

    // A line ended: with a writer, hands the text on once it fills a chunk.
    void LineDone() {
        if (writer_ != nullptr) {
            if (out_->size() >= kChunkBytes) Hand();
        } else if (cuts_ != nullptr && out_->size() - lastCut_ >= kChunkBytes) {
            Cut();
        }
    }

    // Lines made elsewhere (ending at a line end), after the text so far.
    void Take(std::string_view lines);

    // Hands the rest on. False when any write failed (the text after a
    // failed write is dropped).
    bool Finish();

    // True once a write has failed: what follows is dropped.
    bool Failed() const { return failed_; }

    // The threads that the per-file outputs may make their rows on (1
    // unless told).
    unsigned Threads() const { return threads_; }
    void UseThreads(unsigned threads) { threads_ = threads == 0 ? 1 : threads; }

    // The line end of the report's lines and of the --by-file table: "\r\n"
    // unless the writer wants another (standard output on POSIX: "\n").
    // JSON, CSV and TSV keep their own.
    const char* LineEnd() const { return lineEnd_; }
    void UseLineEnd(const char* lineEnd) { lineEnd_ = lineEnd; }

  private:
    void Hand();
    void Cut();

    std::string own_;
    std::string* out_;
    Writer writer_ = nullptr;
    void* context_ = nullptr;
    std::vector<std::size_t>* cuts_ = nullptr;
    std::size_t lastCut_ = 0;
    bool failed_ = false;
    unsigned threads_ = 1;
    const char* lineEnd_ = "\r\n";
};

}  // namespace lm
