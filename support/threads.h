// Running one piece of work on several threads at once. The platform
// variants are threads_posix.cpp (POSIX threads) and threads_win.cpp (Win32
// threads, so the 32-bit build needs no new DLL).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace lm {

// The processors this program may use; at least 1.
unsigned ProcessorCount();

// Calls work(context, worker) for worker 0 .. count - 1, each on its own
// thread (worker 0 on the caller's), and returns when every call has. A
// thread that cannot be started is left out: the work must share its items
// out among whichever workers run (a shared next-item counter does).
void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context);

// Calls each(share) for share 0 .. shares - 1, each once, on up to `shares`
// threads (the caller's among them) that take the shares in turn. False
// when a call ran out of memory (std::bad_alloc); the other shares still
// ran.
template <typename Each>
[[nodiscard]] bool RunShares(std::size_t shares, Each&& each) {
    struct Work {
        std::remove_reference_t<Each>* each;
        std::size_t shares;
        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        static void Run(void* context, unsigned) {
            Work& w = *static_cast<Work*>(context);
            for (;;) {
                std::size_t share = w.next.fetch_add(1);
                if (share >= w.shares) return;
                try {
                    (*w.each)(share);
                } catch (const std::bad_alloc&) {
                    w.failed.store(true);
                }
            }
        }
    };
    Work work{&each, shares};
    if (shares == 1) {
        Work::Run(&work, 0);
    } else if (shares > 1) {
        RunOnThreads(static_cast<unsigned>(shares), &Work::Run, &work);
    }
    return !work.failed.load();
}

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
