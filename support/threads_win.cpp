/*
 * Runs work on Win32 threads, either one held by a JoinedThread or a group started by
 * RunOnThreads, which also uses the caller's thread. Each thread's entry function receives a
 * pointer to its work, so the JoinedThread or Start entry behind it must outlive the wait. Handles
 * are closed by ScopedThread, after the wait for the thread.
 */
#include <windows.h>

#include <vector>

#include "support/scoped_thread_win.h"
#include "support/threads.h"

namespace lm {
namespace {

struct Start {
    void (*work)(void*, unsigned);
    void* context;
    unsigned worker;
};

DWORD WINAPI ThreadMain(void* arg) {
    auto* s = static_cast<Start*>(arg);
    s->work(s->context, s->worker);
    return 0;
}

}  // namespace

DWORD WINAPI JoinedThread::Main(void* self) {
    auto* t = static_cast<JoinedThread*>(self);
    t->work_(t->context_);
    return 0;
}

bool JoinedThread::Start(void (*work)(void*), void* context) {
    // Waits for any earlier thread first, as it reads the two fields set next.
    Join();
    work_ = work;
    context_ = context;
    // A helper reads and waits; it holds no large buffer on its stack.
    HANDLE h =
        CreateThread(nullptr, 256 * 1024, Main, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h == nullptr) return false;
    handle_ = reinterpret_cast<std::uintptr_t>(h);
    running_ = true;
    return true;
}

void JoinedThread::Join() {
    if (!running_) return;
    // Takes over the handle, so it is closed on return, once the wait is over.
    ScopedThread thread(reinterpret_cast<HANDLE>(handle_));
    WaitForSingleObject(thread.Get(), INFINITE);
    running_ = false;
}

unsigned ProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1u;
}

void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context) {
    std::vector<Start> starts(count > 1 ? count - 1 : 0);
    std::vector<ScopedThread> threads;
    // With room reserved for every handle, emplace_back never has to reallocate while threads are
    // running.
    threads.reserve(starts.size());
    for (unsigned i = 0; i < starts.size(); ++i) {
        starts[i] = {work, context, i + 1};
        // A small stack: a worker holds no large buffer on it.
        HANDLE h = CreateThread(nullptr, 256 * 1024, ThreadMain, &starts[i],
                                STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        // A thread that failed to start leaves no entry, so the wait below covers only real
        // handles.
        if (h != nullptr) threads.emplace_back(h);
    }
    work(context, 0);
    for (ScopedThread& t : threads) WaitForSingleObject(t.Get(), INFINITE);
}

void SleepMilliseconds(unsigned ms) {
    Sleep(ms);
}

}  // namespace lm
