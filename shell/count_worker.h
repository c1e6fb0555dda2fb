// One count at a time on a thread of its own, so that the window that started
// it keeps answering. The worker posts a message to that window when the
// count has ended; the window then calls Finish and reads the result.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "engine/count.h"
#include "engine/diff/diff_count.h"
#include "shell/win_handles.h"

namespace lm {

enum class [[nodiscard]] WorkerStart : std::uint8_t{
    kStarted,
    kBusy,      // a count is running already
    kNoMemory,  // no memory for the result or the thread
};

class CountWorker {
  public:
    CountWorker() = default;
    // Stops a count still running and waits for its thread.
    ~CountWorker();
    CountWorker(const CountWorker&) = delete;
    CountWorker& operator=(const CountWorker&) = delete;

    // Counts path with flags (and the code / comment / blank split); posts
    // doneMessage to notify when the count has ended.
    WorkerStart Start(HWND notify, UINT doneMessage, const std::string& path, ScanFlags flags);
    // Makes the diff count of oldPath (比較元) against path instead.
    WorkerStart StartDiff(HWND notify, UINT doneMessage, const std::string& oldPath,
                          const std::string& path, ScanFlags flags, bool ignoreBlanks);
    bool Running() const { return thread_.IsValid(); }
    // Asks the count to stop at the next file.
    void Cancel();
    // Waits for the thread and gives the count's outcome; the result stays
    // here until the next Start.
    CountOutcome Finish();

    // Files looked at and files listed so far (both 0 before a count).
    std::uint32_t Done() const;
    std::uint32_t Listed() const;
    const CountResult& Result() const { return *result_; }
    // Whether the last count started was a diff count, and its result.
    bool IsDiff() const { return diff_ != nullptr; }
    const DiffResult& Diff() const { return *diff_; }
    // The result whose failedFile, systemReason and notXmlLine tell why the
    // last count failed: the count's, or the side of a diff that failed.
    const CountResult& Failed() const {
        if (diff_ == nullptr) return *result_;
        return diff_->failedSide == DiffSide::kOld ? diff_->oldSide : diff_->newSide;
    }

  private:
    static DWORD WINAPI ThreadMain(void* self);
    WorkerStart Launch(HWND notify, UINT doneMessage);

    ScopedThread thread_;
    HWND notify_ = nullptr;
    UINT doneMessage_ = 0;
    std::string path_;
    CountRequest request_;
    std::unique_ptr<CountProgress> progress_;
    std::unique_ptr<CountResult> result_;
    std::string oldPath_;
    DiffRequest diffRequest_;
    std::unique_ptr<DiffResult> diff_;  // set for a diff count only
    CountOutcome outcome_ = CountOutcome::kOk;
};

}  // namespace lm
