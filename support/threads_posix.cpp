#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <vector>

#include "support/threads.h"

namespace lm {
namespace {

struct Start {
    void (*work)(void*, unsigned);
    void* context;
    unsigned worker;
};

void* ThreadMain(void* arg) {
    auto* s = static_cast<Start*>(arg);
    s->work(s->context, s->worker);
    return nullptr;
}

}  // namespace

unsigned ProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context) {
    std::vector<Start> starts(count > 1 ? count - 1 : 0);
    std::vector<pthread_t> threads;
    threads.reserve(starts.size());
    for (unsigned i = 0; i < starts.size(); ++i) {
        starts[i] = {work, context, i + 1};
        pthread_t t;
        if (pthread_create(&t, nullptr, ThreadMain, &starts[i]) == 0) threads.push_back(t);
    }
    work(context, 0);
    for (pthread_t t : threads) pthread_join(t, nullptr);
}

void SleepMilliseconds(unsigned ms) {
    timespec t{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&t, &t) != 0) {
    }
}

}  // namespace lm
