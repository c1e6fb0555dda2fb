/*
 * Redraws one line with a count's figures from a thread of its own. The constructor starts that
 * thread, which waits on the pacer and draws in turn; the destructor finishes the pacer, joins the
 * thread and only then erases. The drawing state needs no lock, since the constructor draws before
 * the thread starts and the destructor erases after it ends.
 */
#include "cli/progress.h"

#include <cstdio>
#include <cstdlib>

#include "engine/report/system_text.h"

namespace lm::cli {

bool ClockPacer::WaitFinished(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    return wake_.wait_for(lock, wait, [this] { return finished_; });
}

void ClockPacer::Finish() {
    {
        // Set under the lock, or the wake could fall between a waiter's check and its sleep, and
        // the waiter would sleep out its whole interval.
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
}

ProgressLine::ProgressLine(const CountProgress& progress, ProgressPacer& pacer,
                           ProgressTiming timing, Writer write)
    : progress_(progress), pacer_(pacer), timing_(timing), write_(std::move(write)) {
    // A first show of zero is on the line before the watch starts, so that it
    // shows whatever the count's length.
    if (timing_.firstShow.count() <= 0) Show();
    thread_ = std::thread(&ProgressLine::Watch, this);
}

ProgressLine::~ProgressLine() {
    pacer_.Finish();
    thread_.join();
    if (shown_) Erase();
}

void ProgressLine::Watch() {
    if (timing_.firstShow.count() > 0) {
        if (pacer_.WaitFinished(timing_.firstShow)) return;
        Show();
    }
    while (!pacer_.WaitFinished(timing_.interval)) Show();
}

void ProgressLine::Show() {
    std::string line = "カウント中: " + std::to_string(progress_.done.load()) + " / " +
                       std::to_string(progress_.listed.load()) + " ファイル";
    std::size_t width = DisplayWidth(line.data(), line.size());
    // Blanks over what a longer line left.
    if (width < shownWidth_) line.append(shownWidth_ - width, ' ');
    // Never shrinks: after lines of 30 and 28 columns, the second gets two blanks and Erase()
    // still clears 30.
    if (width > shownWidth_) shownWidth_ = width;
    shown_ = true;
    write_("\r" + line);
}

void ProgressLine::Erase() {
    write_("\r" + std::string(shownWidth_, ' ') + "\r");
}

ProgressTiming ProgramProgressTiming() {
    ProgressTiming timing;
    if (const char* ms = std::getenv("LM_PROGRESS_FIRST_SHOW_MS")) {
        char* end = nullptr;
        long value = std::strtol(ms, &end, 10);
        // Empty text, trailing characters ("500ms"), a negative or anything over 60000 keeps the
        // default.
        if (end != ms && *end == '\0' && value >= 0 && value <= 60000)
            timing.firstShow = std::chrono::milliseconds(value);
    }
    return timing;
}

void WriteToStandardError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace lm::cli
