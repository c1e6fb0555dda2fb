/*
 * Runs work on POSIX threads in two ways: a JoinedThread keeps one thread until Join, while
 * RunOnThreads spreads a call over helpers and the caller and then waits for the helpers. Both
 * give the new thread a pointer, to the JoinedThread or to a Start entry, and what it points to
 * must stay in place until that thread is joined.
 */
#include <pthread.h>
#include <time.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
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

// A helper reads and waits; it holds no large buffer on its stack.
constexpr std::size_t kHelperStack = 256 * 1024;

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t), "a thread's id fits the handle");

}  // namespace

void* JoinedThread::Main(void* self) {
    auto* t = static_cast<JoinedThread*>(self);
    t->work_(t->context_);
    return nullptr;
}

bool JoinedThread::Start(void (*work)(void*), void* context) {
    // An earlier thread may still have to read work_ and context_, so it must end before they are
    // overwritten.
    Join();
    work_ = work;
    context_ = context;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    (void)pthread_attr_setstacksize(&attr, kHelperStack);
    pthread_t t;
    int made = pthread_create(&t, &attr, Main, this);
    pthread_attr_destroy(&attr);
    if (made != 0) return false;
    // The type of pthread_t differs between systems, so its bytes are copied into handle_, and
    // Join copies them back.
    std::memcpy(&handle_, &t, sizeof t);
    running_ = true;
    return true;
}

void JoinedThread::Join() {
    if (!running_) return;
    pthread_t t;
    std::memcpy(&t, &handle_, sizeof t);
    pthread_join(t, nullptr);
    running_ = false;
}

unsigned ProcessorCount() {
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
}

void RunOnThreads(unsigned count, void (*work)(void* context, unsigned worker), void* context) {
    // Sized once and never grown, because each thread holds a pointer to its entry.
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
    // An interrupted nanosleep leaves the remaining time in t, so the next turn sleeps only that.
    while (nanosleep(&t, &t) != 0) {
    }
}

}  // namespace lm
