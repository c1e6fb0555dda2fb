// The progress line of a long count: "files done / listed" on standard
// error, from a thread that watches the count's CountProgress.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/count.h"

namespace lm::cli {

// How the watch waits between two looks at the figures. The program's waits
// on the steady clock; the tests step a fake one, so that what the line shows
// never depends on how fast a machine counts.
class ProgressPacer {
  public:
    virtual ~ProgressPacer() = default;
    // Waits for `wait` or until Finish(), whichever comes first; true once
    // Finish() has been called.
    [[nodiscard]] virtual bool WaitFinished(std::chrono::milliseconds wait) = 0;
    virtual void Finish() = 0;
};

// The program's pacer: a condition variable on the steady clock.
class ClockPacer final : public ProgressPacer {
  public:
    [[nodiscard]] bool WaitFinished(std::chrono::milliseconds wait) override;
    void Finish() override;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
};

struct ProgressTiming {
    // Nothing is shown before this (most counts are over by then); zero shows
    // the line at once, before the count starts.
    std::chrono::milliseconds firstShow{500};
    std::chrono::milliseconds interval{100};  // at most 10 lines a second
};

// Shows nothing until the first show, then the figures once an interval; the
// line is erased when the watch ends. Writes through `write` only (standard
// error in the program); the caller decides whether it is a terminal worth
// writing to.
class ProgressLine {
  public:
    using Writer = std::function<void(const std::string&)>;

    ProgressLine(const CountProgress& progress, ProgressPacer& pacer, ProgressTiming timing,
                 Writer write);
    ~ProgressLine();  // ends the watch and erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    void Watch();
    void Show();
    void Erase();

    const CountProgress& progress_;
    ProgressPacer& pacer_;
    ProgressTiming timing_;
    Writer write_;
    bool shown_ = false;
    std::size_t shownWidth_ = 0;  // columns of the widest line shown
    std::thread thread_;          // last: starts once the rest is set
};

// The first show of the program's line: 500 ms, or the milliseconds that
// LM_PROGRESS_FIRST_SHOW_MS names (the tests' way to see the line on a count
// of any length).
ProgressTiming ProgramProgressTiming();

// The program's writer: standard error, flushed.
void WriteToStandardError(const std::string& text);

}  // namespace lm::cli
