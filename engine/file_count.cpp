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

char* FileCounter::Piece() {
    if (piece_.Data() == nullptr && piece_.Allocate(pieceBytes_) != 0) return nullptr;
    return piece_.Data();
}

namespace {

// The count's own sink: the pieces into the thread's line counter.
class CountSink final : public PieceSink {
  public:
    CountSink(FileCounter& counter, CountMode mode, LineSplit split, GeneratedTest test,
              LineFigures* figures)
        : counter_(counter), mode_(mode), split_(split), test_(test), figures_(figures) {}
    bool Take(const char* data, std::size_t size, bool first, bool last) override {
        counter_.Take(data, size, first, last, mode_, split_, test_, figures_);
        return true;
    }

  private:
    FileCounter& counter_;
    CountMode mode_;
    LineSplit split_;
    GeneratedTest test_;
    LineFigures* figures_;
};

}  // namespace

FileCountOutcome FileCounter::Count(const char* nativePath, CountMode mode, LineSplit split,
                                    GeneratedTest test, DescriptorWatch& watch, unsigned worker,
                                    std::uint64_t* bytes, LineFigures* figures) {
    CountSink sink(*this, mode, split, test, figures);
    return Read(nativePath, watch, worker, sink, bytes,
                LineCounter::CountsLineFeedsOnly(mode, split) ? PieceReading::kInTurns
                                                              : PieceReading::kAhead);
}

// The first piece tells whether the file is longer than one: a short file
// (most of a code base) costs one read and no second buffer. Line feeds
// alone are counted faster than the system copies a piece; read ahead,
// that copy into lines that the other processor's cache holds took longer
// than the overlap gained (bench/read_ahead_bench on a warm 512 MB file:
// 1.6 times the time in turns), so the count reads those in turns.
bool FileCounter::ReadAll(FileHandle& file, PieceSink& sink, PieceReading reading,
                          std::uint64_t* bytes, bool* taken, std::uint32_t* error) {
    std::size_t got = 0;
    if (!file.ReadPiece(piece_.Data(), pieceBytes_, &got)) {
        *error = file.SystemError();
        return false;
    }
    *bytes = got;
    if (got < pieceBytes_) {
        *taken = sink.Take(piece_.Data(), got, true, true);
        return true;
    }
    if (reading == PieceReading::kAhead &&
        (ahead_.Data() != nullptr || ahead_.Allocate(pieceBytes_) == 0)) {
        *bytes = 0;
        switch (
            ReadPiecesAhead(file, piece_.Data(), ahead_.Data(), pieceBytes_, sink, bytes, error)) {
            case AheadOutcome::kRead:
                ++readAhead_;
                return true;
            case AheadOutcome::kStopped:
                *taken = false;
                return true;
            case AheadOutcome::kFailed:
                return false;
            case AheadOutcome::kNoHelper:
                *bytes = got;
                break;
        }
    }
    if (!sink.Take(piece_.Data(), got, true, false)) {
        *taken = false;
        return true;
    }
    bool read = ReadPieces(file, piece_.Data(), pieceBytes_,
                           [&](const char* data, std::size_t size, bool last) {
                               *bytes += size;
                               *taken = sink.Take(data, size, false, last);
                               return *taken;
                           });
    if (!read) *error = file.SystemError();
    return read;
}

FileCountOutcome FileCounter::Read(const char* nativePath, DescriptorWatch& watch, unsigned worker,
                                   PieceSink& sink, std::uint64_t* bytes, PieceReading reading) {
    if (Piece() == nullptr) return FileCountOutcome::kNoMemory;
    bool read = false;
    bool taken = true;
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
        read = ReadAll(file, sink, reading, &total, &taken, &error_);
        (void)file.Close();
    }
    if (!read) return FileCountOutcome::kReadError;
    if (!taken) return FileCountOutcome::kNoMemory;
    *bytes = total;
    return FileCountOutcome::kCounted;
}

}  // namespace lm
