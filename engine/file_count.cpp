#include "engine/file_count.h"

#include "engine/read_ahead.h"
#include "engine/scan/byte_search.h"
#include "support/threads.h"

namespace lm {
namespace {

// With no descriptor left and none held by the count's own threads (the
// rest of the process, or the system, holds them), a few tries a little
// apart before the count gives up.
constexpr int kIdleTries = 5;
constexpr unsigned kIdleWaitMs = 20;

// Opens nativePath into file; with no descriptor left, waits for one of the
// count's threads to close one and tries again. A directory kept open
// between files is a descriptor held too: once one open found none left,
// every thread gives its directory back at its next file (the open here
// already gave back this thread's).
OpenOutcome OpenWaiting(FileHandle& file, const char* nativePath, CountDirectory& directory,
                        DescriptorWatch& watch) {
    int idle = 0;
    for (;;) {
        OpenOutcome opened = watch.IsScarce() ? file.OpenToCount(nativePath)
                                              : file.OpenToCount(nativePath, directory);
        if (opened != OpenOutcome::kNoDescriptors) return opened;
        watch.Scarce();
        // The slots are read only after a failure: the other threads' lines
        // stay theirs while descriptors last. (A close just before this
        // read makes the wait one close longer, no more.)
        std::uint64_t seen = watch.Closes();
        if (!watch.AnyHeld()) {
            if (++idle > kIdleTries) return opened;
            SleepMilliseconds(kIdleWaitMs);
            continue;
        }
        while (watch.Closes() == seen && watch.AnyHeld()) SleepMilliseconds(1);
    }
}

// A descriptor shown as held in its thread's slot while it lives.
class HeldDescriptor {
  public:
    explicit HeldDescriptor(DescriptorWatch::Slot& slot) : slot_(slot) {
        slot_.holding.store(true, std::memory_order_release);
    }
    ~HeldDescriptor() {
        slot_.closes.store(slot_.closes.load(std::memory_order_relaxed) + 1,
                           std::memory_order_release);
        slot_.holding.store(false, std::memory_order_release);
    }
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;

  private:
    DescriptorWatch::Slot& slot_;
};

}  // namespace

// A file of one piece is a text in memory, counted as CountLineFigures
// counts one. A longer one is looked at for generated code piece by piece
// as well (GeneratedLines), with the same figures.
void FileCounter::Take(const char* data, std::size_t size, bool first, bool last, CountMode mode,
                       LineSplit split, GeneratedTest test, LineFigures* figures) {
    if (first && last) {
        *figures = CountLineFiguresWith(*search_, data, size, mode, split, test);
        return;
    }
    if (first) {
        counter_.Start(mode, split);
        generated_.Start(test, mode);
    }
    generated_.Feed(data, size);
    if (!last) {
        counter_.Feed(data, size);
        return;
    }
    *figures = counter_.Finish(data, size);
    figures->generated = generated_.Finish(figures->lines);
}

// The first piece tells whether the file is longer than one: a short file
// (most of a code base) costs one read and no second buffer. A longer one
// whose rule scans for comments or blank lines is read ahead where a
// helper can be had, and in turns on this thread where not. Line feeds
// alone are counted faster than the system copies a piece: read ahead, the
// copy into lines that the other processor's cache holds cost more than
// the overlap gained (bench/read_ahead_bench: a warm 512 MB file took 1.6
// times as long), so such a file is read in turns.
bool FileCounter::ReadAll(FileHandle& file, CountMode mode, LineSplit split, GeneratedTest test,
                          std::uint64_t* bytes, LineFigures* figures) {
    std::size_t got = 0;
    if (!file.ReadPiece(piece_.Data(), pieceBytes_, &got)) return false;
    if (got < pieceBytes_) {
        *bytes = got;
        Take(piece_.Data(), got, true, true, mode, split, test, figures);
        return true;
    }
    struct Pieces final : PieceSink {
        FileCounter* counter;
        CountMode mode;
        LineSplit split;
        GeneratedTest test;
        std::uint64_t* bytes;
        LineFigures* figures;
        bool first = true;

        Pieces(FileCounter* c, CountMode m, LineSplit s, GeneratedTest t, std::uint64_t* b,
               LineFigures* f)
            : counter(c), mode(m), split(s), test(t), bytes(b), figures(f) {}
        void Take(const char* data, std::size_t size, bool last) override {
            *bytes += size;
            counter->Take(data, size, first, last, mode, split, test, figures);
            first = false;
        }
    } pieces(this, mode, split, test, bytes, figures);
    *bytes = 0;
    if (!LineCounter::CountsLineFeedsOnly(mode, split) &&
        (ahead_.Data() != nullptr || ahead_.Allocate(pieceBytes_) == 0)) {
        switch (ReadPiecesAhead(file, piece_.Data(), ahead_.Data(), pieceBytes_, pieces)) {
            case AheadOutcome::kRead:
                ++readAhead_;
                return true;
            case AheadOutcome::kFailed:
                return false;
            case AheadOutcome::kNoHelper:
                break;
        }
    }
    pieces.Take(piece_.Data(), got, false);
    return ReadPieces(
        file, piece_.Data(), pieceBytes_,
        [&](const char* data, std::size_t size, bool last) { pieces.Take(data, size, last); });
}

char* FileCounter::Piece() {
    if (piece_.Data() == nullptr && piece_.Allocate(pieceBytes_) != 0) return nullptr;
    return piece_.Data();
}

FileCountOutcome FileCounter::Count(const char* nativePath, CountMode mode, LineSplit split,
                                    GeneratedTest test, DescriptorWatch& watch, unsigned worker,
                                    std::uint64_t* bytes, LineFigures* figures) {
    if (Piece() == nullptr) return FileCountOutcome::kNoMemory;
    bool read = false;
    std::uint64_t total = 0;
    {
        if (directoryWatch_ != &watch) {
            directory_.Release();
            directoryWatch_ = &watch;
        }
        if (watch.IsScarce() && directory_.Holds()) {
            directory_.Release();
            DescriptorWatch::Slot& slot = watch.Of(worker);
            slot.closes.store(slot.closes.load(std::memory_order_relaxed) + 1,
                              std::memory_order_release);
        }
        FileHandle file;
        switch (OpenWaiting(file, nativePath, directory_, watch)) {
            case OpenOutcome::kOpened:
                break;
            case OpenOutcome::kMissing:
                return FileCountOutcome::kMissing;
            case OpenOutcome::kNoDescriptors:
                error_ = file.SystemError();
                return FileCountOutcome::kNoDescriptors;
            case OpenOutcome::kNoMemory:
                return FileCountOutcome::kNoMemory;
            case OpenOutcome::kFailed:
                error_ = file.SystemError();
                return FileCountOutcome::kReadError;
        }
        HeldDescriptor held(watch.Of(worker));
        read = ReadAll(file, mode, split, test, &total, figures);
        if (!read) error_ = file.SystemError();
        (void)file.Close();
    }
    if (!read) return FileCountOutcome::kReadError;
    *bytes = total;
    return FileCountOutcome::kCounted;
}

}  // namespace lm
