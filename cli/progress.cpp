#include "cli/progress.h"

#include <chrono>
#include <cstdio>

#include "engine/report/system_text.h"

namespace lm::cli {
namespace {

constexpr auto kFirstShow = std::chrono::milliseconds(500);
constexpr auto kInterval = std::chrono::milliseconds(100);

void WriteError(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

ProgressLine::ProgressLine(const CountProgress& progress)
    : progress_(progress), thread_(&ProgressLine::Watch, this) {}

ProgressLine::~ProgressLine() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void ProgressLine::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    auto finished = [this] { return finished_; };
    if (wake_.wait_for(lock, kFirstShow, finished)) return;
    do {
        Show();
    } while (!wake_.wait_for(lock, kInterval, finished));
    Erase();
}

void ProgressLine::Show() {
    std::string line = "カウント中: " + std::to_string(progress_.done.load()) + " / " +
                       std::to_string(progress_.listed.load()) + " ファイル";
    std::size_t width = DisplayWidth(line.data(), line.size());
    // Blanks over what a longer line left.
    if (width < shownWidth_) line.append(shownWidth_ - width, ' ');
    if (width > shownWidth_) shownWidth_ = width;
    WriteError("\r" + line);
}

void ProgressLine::Erase() {
    WriteError("\r" + std::string(shownWidth_, ' ') + "\r");
}

}  // namespace lm::cli
