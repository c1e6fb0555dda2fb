// Running one piece of work on several threads at once. The platform
// variants are threads_posix.cpp (POSIX threads) and threads_win.cpp (Win32
// threads, so the 32-bit build needs no new DLL).
#pragma once

namespace lm {

// The processors this program may use; at least 1.
unsigned ProcessorCount();

// Calls work(context, worker) for worker 0 .. count - 1, each on its own
// thread (worker 0 on the caller's), and returns when every call has. A
// thread that cannot be started is left out: the work must share its items
// out among whichever workers run (a shared next-item counter does).
void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context);

// Lets the calling thread wait about ms milliseconds.
void SleepMilliseconds(unsigned ms);

}  // namespace lm
