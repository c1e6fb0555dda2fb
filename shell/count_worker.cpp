/*
 * Runs a plain count or a diff count on a second thread. Start and StartDiff copy the inputs into
 * members and make fresh results, then Launch creates the thread, and ThreadMain picks the engine
 * call by whether diff_ is set. The thread handle doubles as the running flag, so a new count is
 * refused until Finish has closed it, even when the thread has already ended.
 */
#include "shell/count_worker.h"

#include <new>

namespace lm {

CountWorker::~CountWorker() {
    if (!Running()) return;
    Cancel();
    (void)Finish();
}

WorkerStart CountWorker::Start(HWND notify, UINT doneMessage, const std::string& path,
                               ScanFlags flags) {
    if (Running()) return WorkerStart::kBusy;
    // A count fills a fresh result and a fresh progress block.
    try {
        path_ = path;
        progress_ = std::make_unique<CountProgress>();
        result_ = std::make_unique<CountResult>();
    } catch (const std::bad_alloc&) {
        return WorkerStart::kNoMemory;
    }
    diff_.reset();
    request_ = CountRequest();
    // The request keeps a bare pointer, so it points into the member path_, which outlives the
    // caller's string.
    request_.path = path_.c_str();
    request_.flags = flags;
    request_.split = true;
    return Launch(notify, doneMessage);
}

WorkerStart CountWorker::StartDiff(HWND notify, UINT doneMessage, const std::string& oldPath,
                                   const std::string& path, ScanFlags flags, bool ignoreBlanks) {
    if (Running()) return WorkerStart::kBusy;
    try {
        path_ = path;
        oldPath_ = oldPath;
        progress_ = std::make_unique<CountProgress>();
        result_ = std::make_unique<CountResult>();
        diff_ = std::make_unique<DiffResult>();
    } catch (const std::bad_alloc&) {
        // A diff result from an earlier count may remain if an allocation before it threw; IsDiff
        // must not report it.
        diff_.reset();
        return WorkerStart::kNoMemory;
    }
    diffRequest_ = DiffRequest();
    diffRequest_.oldPath = oldPath_.c_str();
    diffRequest_.newPath = path_.c_str();
    diffRequest_.flags = flags;
    diffRequest_.ignoreBlanks = ignoreBlanks;
    diffRequest_.split = true;  // the list shows each side's split
    return Launch(notify, doneMessage);
}

WorkerStart CountWorker::Launch(HWND notify, UINT doneMessage) {
    notify_ = notify;
    doneMessage_ = doneMessage;
    outcome_ = CountOutcome::kOk;
    // The thread reads the members without a lock, so they are all set before it is created.
    thread_.Reset(CreateThread(nullptr, 0, ThreadMain, this, 0, nullptr));
    return thread_.IsValid() ? WorkerStart::kStarted : WorkerStart::kNoMemory;
}

DWORD WINAPI CountWorker::ThreadMain(void* self) {
    auto* worker = static_cast<CountWorker*>(self);
    if (worker->diff_ != nullptr) {
        worker->outcome_ = RunDiff(worker->diffRequest_, *worker->diff_, worker->progress_.get());
    } else {
        worker->outcome_ = RunCount(worker->request_, *worker->result_, worker->progress_.get());
    }
    // Posted, not sent: a send would wait on a window that may itself be blocked in Finish.
    PostMessageA(worker->notify_, worker->doneMessage_, 0, 0);
    return 0;
}

void CountWorker::Cancel() {
    if (progress_ != nullptr) progress_->cancel.store(true);
}

CountOutcome CountWorker::Finish() {
    if (thread_.IsValid()) {
        // Once the wait returns, the thread's writes to outcome_ and the results can be read here.
        WaitForSingleObject(thread_.Get(), INFINITE);
        thread_.Reset();
    }
    return outcome_;
}

std::uint32_t CountWorker::Done() const {
    return progress_ != nullptr ? progress_->done.load(std::memory_order_relaxed) : 0;
}

std::uint32_t CountWorker::Listed() const {
    return progress_ != nullptr ? progress_->listed.load(std::memory_order_relaxed) : 0;
}

}  // namespace lm
