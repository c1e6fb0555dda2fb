// The progress line of a long count: "files done / listed" on standard
// error, from a thread that watches the count's CountProgress.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "engine/count.h"

namespace lm::cli {

// Shows nothing for the first half second (most counts are over by then),
// then the figures at most 10 times a second; the line is erased when the
// watch ends. Writes to standard error only; the caller decides whether it
// is a terminal worth writing to.
class ProgressLine {
  public:
    explicit ProgressLine(const CountProgress& progress);
    ~ProgressLine();  // ends the watch and erases the line
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

  private:
    void Watch();
    void Show();
    void Erase();

    const CountProgress& progress_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    std::size_t shownWidth_ = 0;  // columns of the widest line shown
    std::thread thread_;          // last: starts once the rest is set
};

}  // namespace lm::cli
