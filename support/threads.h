// Running one piece of work on several threads at once. The platform
// variants are threads_posix.cpp (POSIX threads) and threads_win.cpp (Win32
// threads, so the 32-bit build needs no new DLL).
#pragma once

#include <cstdint>

namespace lm {

// The processors this program may use; at least 1.
unsigned ProcessorCount();

// Calls work(context, worker) for worker 0 .. count - 1, each on its own
// thread (worker 0 on the caller's), and returns when every call has. A
// thread that cannot be started is left out: the work must share its items
// out among whichever workers run (a shared next-item counter does).
void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context);

// A thread of its own for one piece of work beside the caller's, waited for
// when its owner goes (or at Join): the work may use what the owner's scope
// holds until then. It stays where it was made (the thread reads its work
// from it), so it neither copies nor moves.
class JoinedThread {
  public:
    JoinedThread() = default;
    ~JoinedThread() { Join(); }
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;

    // Starts work(context) on a new thread (after joining any earlier
    // one); false when none can be started, and then nothing runs.
    [[nodiscard]] bool Start(void (*work)(void* context), void* context);

    // Waits for the work to return; nothing when none runs.
    void Join();

    bool Running() const { return running_; }

  private:
#if defined(_WIN32)
    static unsigned long __stdcall Main(void* self);
#else
    static void* Main(void* self);
#endif

    void (*work_)(void*) = nullptr;
    void* context_ = nullptr;
    std::uintptr_t handle_ = 0;  // pthread_t, or the thread's HANDLE
    bool running_ = false;
};

// Lets the calling thread wait about ms milliseconds.
void SleepMilliseconds(unsigned ms);

}  // namespace lm
