// Counting one listed file: opening it, with its faults told apart, reading
// it to its end in pieces, and feeding the pieces to the line counter. How
// the bytes arrive (ReadPieces) stays apart from what is done with them, so
// another way of reading can feed the same counter.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "engine/piece_sink.h"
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

// How a file longer than a piece is read: in turns, each piece read and
// then taken on the reader's thread; or ahead, the next piece read on a
// helper thread into a second buffer while one is taken (read_ahead.h),
// which pays where taking a piece costs about as much as reading it or
// more (the comment rules' scans), not where it costs less.
enum class PieceReading : std::uint8_t { kInTurns, kAhead };

// What one thread of a count keeps from file to file: its piece buffers,
// its line counter and the directory of its last file. The second buffer
// is made at the first file read ahead: a thread holds at most two pieces,
// and one for a count of files no longer than a piece.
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

    // Reads the file at nativePath to its end in pieces into sink, opened
    // and its faults told as Count tells them (kNoMemory too when sink took
    // no more): *bytes as read. Count is this with the line counter for
    // sink, reading ahead where the rule scans for comments.
    FileCountOutcome Read(const char* nativePath, DescriptorWatch& watch, unsigned worker,
                          PieceSink& sink, std::uint64_t* bytes,
                          PieceReading reading = PieceReading::kInTurns);

    // How many files were read ahead (for the tests: where no thread or no
    // second buffer can be had, such a file is read in turns, with the
    // same figures).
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
    // Reads the open file to its end into sink: *bytes as read; false on a
    // failed read (*error the system's cause), *taken false when the sink
    // took no more.
    bool ReadAll(FileHandle& file, PieceSink& sink, PieceReading reading, std::uint64_t* bytes,
                 bool* taken, std::uint32_t* error);

    const SearchVariant* search_;
    HeapBuffer piece_;
    HeapBuffer ahead_;  // the second piece, for files read ahead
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
// bytes, and the last (maybe empty) comes once the end was seen. feed
// returns false to read no more. False on a failed read (file.SystemError()
// tells why), after feeding what came.
template <class Feed>
bool ReadPieces(FileHandle& file, char* buffer, std::size_t size, Feed&& feed) {
    for (;;) {
        std::size_t got = 0;
        if (!file.ReadPiece(buffer, size, &got)) return false;
        bool last = got < size;
        if (!feed(static_cast<const char*>(buffer), got, last) || last) return true;
    }
}

}  // namespace lm
