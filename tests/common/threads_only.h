// LM_IO=threads while a ThreadsOnly lives: the count and the diff read on
// their threads, never on a ring, so a test can set the two ways side by
// side. The rings are Linux's alone.
#pragma once

#if !defined(_WIN32)
#include <cstdlib>

namespace lm {
namespace test {

class ThreadsOnly {
  public:
    ThreadsOnly() { setenv("LM_IO", "threads", 1); }
    ~ThreadsOnly() { unsetenv("LM_IO"); }
    ThreadsOnly(const ThreadsOnly&) = delete;
    ThreadsOnly& operator=(const ThreadsOnly&) = delete;
};

}  // namespace test
}  // namespace lm
#endif
