// The progress line stepped by a fake pacer: what it shows, when, and how it
// is erased, whatever the machine's speed.
#include "cli/progress.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

#include "engine/report/system_text.h"

namespace lm::cli {
namespace {

using std::chrono::milliseconds;

// Each wait runs the next scripted step (the count moving on) and times out;
// once the script is done, a wait lasts until Finish().
class ScriptedPacer final : public ProgressPacer {
  public:
    explicit ScriptedPacer(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {}

    bool WaitFinished(milliseconds wait) override {
        std::unique_lock<std::mutex> lock(mutex_);
        waits_.push_back(wait.count());
        if (next_ < steps_.size() && !finished_) {
            steps_[next_++]();
            return false;
        }
        idle_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return finished_; });
        return true;
    }
    void Finish() override {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        wake_.notify_all();
    }
    // Until the watch has used every step and waits for the end.
    void AwaitIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return idle_; });
    }
    std::vector<long long> Waits() {
        std::lock_guard<std::mutex> lock(mutex_);
        return waits_;
    }

  private:
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool finished_ = false;
    bool idle_ = false;
    std::vector<long long> waits_;
};

std::string Line(unsigned done, unsigned listed) {
    return "\r" + std::string("カウント中: ") + std::to_string(done) + " / " +
           std::to_string(listed) + " ファイル";
}

struct ProgressCase {
    const char* name;
    long long firstShow;
    std::vector<std::pair<unsigned, unsigned>> figures;  // done, listed after each timeout
    std::vector<long long> waits;                        // the waits asked for
    std::vector<std::pair<unsigned, unsigned>> shown;    // the lines shown, in order
};

TEST(ProgressLine, ShowsTheFiguresOnceAnIntervalAndErasesThem) {
    const std::vector<ProgressCase> cases = {
        {"a count over before the first show shows nothing", 500, {}, {500}, {}},
        {"one line after the first show", 500, {{3, 10}}, {500, 100}, {{3, 10}}},
        {"a line each interval, the figures of that moment",
         500,
         {{0, 0}, {7, 12000}, {12000, 12000}},
         {500, 100, 100, 100},
         {{0, 0}, {7, 12000}, {12000, 12000}}},
        {"a first show of zero shows before the count starts",
         0,
         {{5, 5}},
         {100, 100},
         {{0, 0}, {5, 5}}},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        CountProgress progress;
        std::vector<std::function<void()>> steps;
        for (auto [done, listed] : c.figures)
            steps.push_back([&progress, done = done, listed = listed] {
                progress.listed = listed;
                progress.done = done;
            });
        ScriptedPacer pacer(steps);
        std::string written;
        {
            ProgressTiming timing;
            timing.firstShow = milliseconds(c.firstShow);
            ProgressLine line(progress, pacer, timing,
                              [&written](const std::string& text) { written += text; });
            pacer.AwaitIdle();
        }
        EXPECT_EQ(pacer.Waits(), c.waits);
        std::string expected;
        std::size_t widest = 0;
        for (auto [done, listed] : c.shown) {
            std::string line = Line(done, listed);
            std::size_t width = DisplayWidth(line.data() + 1, line.size() - 1);
            // Blanks over what a longer line left.
            if (width < widest) line.append(widest - width, ' ');
            widest = std::max(widest, width);
            expected += line;
        }
        if (!c.shown.empty()) expected += "\r" + std::string(widest, ' ') + "\r";
        EXPECT_EQ(written, expected);
    }
}

}  // namespace
}  // namespace lm::cli
