#include "engine/file_count.h"

#include "support/threads.h"

namespace lm {
namespace {

// With no descriptor left and none held by the count's own threads (the
// rest of the process, or the system, holds them), a few tries a little
// apart before the count gives up.
constexpr int kIdleTries = 5;
constexpr unsigned kIdleWaitMs = 20;

// Opens nativePath into file; with no descriptor left, waits for one of the
// count's threads to close one and tries again.
OpenOutcome OpenWaiting(FileHandle& file, const char* nativePath, DescriptorWatch& watch) {
    int idle = 0;
    for (;;) {
        std::uint32_t seen = watch.closes.load();
        OpenOutcome opened = file.OpenToCount(nativePath);
        if (opened != OpenOutcome::kNoDescriptors) return opened;
        if (watch.held.load() == 0) {
            if (++idle > kIdleTries) return opened;
            SleepMilliseconds(kIdleWaitMs);
            continue;
        }
        while (watch.closes.load() == seen && watch.held.load() > 0) SleepMilliseconds(1);
    }
}

// A descriptor counted as held while it lives.
class HeldDescriptor {
  public:
    explicit HeldDescriptor(DescriptorWatch& watch) : watch_(watch) { watch_.held.fetch_add(1); }
    ~HeldDescriptor() {
        watch_.held.fetch_sub(1);
        watch_.closes.fetch_add(1);
    }
    HeldDescriptor(const HeldDescriptor&) = delete;
    HeldDescriptor& operator=(const HeldDescriptor&) = delete;

  private:
    DescriptorWatch& watch_;
};

}  // namespace

FileCountOutcome FileCounter::Count(const char* nativePath, std::uint8_t mode, LineSplit split,
                                    DescriptorWatch& watch, std::uint64_t* bytes,
                                    LineFigures* figures) {
    if (piece_.Data() == nullptr && piece_.Allocate(kPieceBytes) != 0)
        return FileCountOutcome::kNoMemory;
    bool read = false;
    std::uint64_t total = 0;
    {
        FileHandle file;
        switch (OpenWaiting(file, nativePath, watch)) {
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
        HeldDescriptor held(watch);
        counter_.Start(mode, split);
        read = ReadPieces(file, piece_.Data(), kPieceBytes,
                          [this, &total, figures](const char* data, std::size_t size, bool last) {
                              total += size;
                              if (last) {
                                  *figures = counter_.Finish(data, size);
                              } else {
                                  counter_.Feed(data, size);
                              }
                          });
        if (!read) error_ = file.SystemError();
        (void)file.Close();
    }
    if (!read) return FileCountOutcome::kReadError;
    *bytes = total;
    return FileCountOutcome::kCounted;
}

}  // namespace lm
