// Counting one listed file: opening it, with its faults told apart, reading
// it to its end in pieces, and feeding the pieces to the line counter. How
// the bytes arrive (ReadPieces) stays apart from what is done with them, so
// another way of reading can feed the same counter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/scan/generated_code.h"
#include "engine/scan/generated_lines.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan.h"
#include "support/count_directory.h"
#include "support/file_handle.h"
#include "support/scoped_handle.h"

namespace lm {

enum class [[nodiscard]] FileCountOutcome : std::uint8_t{
    kCounted,
    kMissing,        // absent, no file, no permission, held by another program
    kNoDescriptors,  // none left, and none came free while the others' files were read
    kNoMemory,
    kReadError,  // the open or a read failed otherwise (a disk's error)
};

// The descriptors that a count's threads hold, so that one that finds none
// left can wait for another to close one. One slot a thread, written by
// that thread alone and on a cache line of its own: a file's open and close
// move no line between processors.
class DescriptorWatch {
  public:
    static constexpr unsigned kThreads = 16;  // engine/count.h kMaxCountThreads

    struct alignas(64) Slot {
        std::atomic<bool> holding{false};
        std::atomic<std::uint32_t> closes{0};
    };

    // Set once a thread found no descriptor left: from then on no thread
    // keeps a directory open between its files.
    void Scarce() { scarce_.store(true, std::memory_order_relaxed); }
    bool IsScarce() const { return scarce_.load(std::memory_order_relaxed); }

    Slot& Of(unsigned worker) { return slots_[worker % kThreads]; }

    // Whether any thread holds a file, and how many closes there were.
    bool AnyHeld() const {
        for (const Slot& s : slots_) {
            if (s.holding.load(std::memory_order_acquire)) return true;
        }
        return false;
    }
    std::uint64_t Closes() const {
        std::uint64_t n = 0;
        for (const Slot& s : slots_) n += s.closes.load(std::memory_order_acquire);
        return n;
    }

  private:
    Slot slots_[kThreads];
    alignas(64) std::atomic<bool> scarce_{false};
};

// What one thread of a count keeps from file to file: its piece buffers,
// its line counter and the directory of its last file. A file longer than
// a piece is read one piece ahead of its count on a helper thread
// (read_ahead.h) into a second buffer, made at the first such file: a
// thread holds at most two pieces, and one for a count of short files.
class FileCounter {
  public:
    // Pieces of pieceBytes (any size above 0; tests take smaller ones),
    // scanned with the chosen search variant or with search.
    explicit FileCounter(std::size_t pieceBytes = kPieceBytes)
        : FileCounter(ChosenSearch(), pieceBytes) {}
    FileCounter(const SearchVariant& search, std::size_t pieceBytes)
        : search_(&search),
          counter_(search, CountMode::kCStyle, LineSplit::kLines),
          pieceBytes_(pieceBytes) {}

    // Counts the file at nativePath under the rule of mode, its generated
    // lines by test: *bytes as read (64-bit), *figures. On kNoDescriptors
    // and kReadError, SystemError() tells the system's cause.
    // worker: the thread's slot of watch.
    FileCountOutcome Count(const char* nativePath, CountMode mode, LineSplit split,
                           GeneratedTest test, DescriptorWatch& watch, unsigned worker,
                           std::uint64_t* bytes, LineFigures* figures);

    std::uint32_t SystemError() const { return error_; }

    // How many files were read with a helper ahead (for the tests: where
    // no thread or no second buffer can be had, a file is read by the
    // counter's thread alone, with the same figures).
    std::uint64_t FilesReadAhead() const { return readAhead_; }

    // For a reader that brings the pieces itself (file_ring.h): the buffer
    // of one piece (made on first use; null without memory), and the
    // figures of a file from its pieces in order; *figures is set with the
    // last piece.
    char* Piece();
    std::size_t PieceBytes() const { return pieceBytes_; }
    void Take(const char* data, std::size_t size, bool first, bool last, CountMode mode,
              LineSplit split, GeneratedTest test, LineFigures* figures);

  private:
    // Reads the open file to its end into the figures: *bytes as read.
    bool ReadAll(FileHandle& file, CountMode mode, LineSplit split, GeneratedTest test,
                 std::uint64_t* bytes, LineFigures* figures);

    const SearchVariant* search_;
    HeapBuffer piece_;
    HeapBuffer ahead_;  // the second piece, for files longer than one
    LineCounter counter_;
    std::size_t pieceBytes_;
    GeneratedLines generated_;
    // Kept for the count of one watch: a count that follows passes a watch
    // of its own, and opens its first file's directory anew.
    CountDirectory directory_;
    const DescriptorWatch* directoryWatch_ = nullptr;
    std::uint32_t error_ = 0;
    std::uint64_t readAhead_ = 0;
};

// Reads file from where it stands to its end in pieces of `size` bytes into
// buffer, calling feed(data, size, last) on each in order: every piece but
// the last is full, so the first holds the file's first min(file, size)
// bytes, and the last (maybe empty) comes once the end was seen. False on a
// failed read (file.SystemError() tells why), after feeding what came.
template <class Feed>
bool ReadPieces(FileHandle& file, char* buffer, std::size_t size, Feed&& feed) {
    for (;;) {
        std::size_t got = 0;
        if (!file.ReadPiece(buffer, size, &got)) return false;
        bool last = got < size;
        feed(static_cast<const char*>(buffer), got, last);
        if (last) return true;
    }
}

}  // namespace lm
