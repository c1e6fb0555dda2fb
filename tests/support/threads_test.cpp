// A joined thread runs its work beside the caller and is waited for at
// Join or when its owner goes, so that what the work wrote is there to read.
#include "support/threads.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace lm {
namespace {

struct Job {
    std::atomic<bool> go{false};  // the work waits for it, so it is seen running
    int steps = 0;
    std::thread::id ranOn;
};

void Work(void* context) {
    auto& job = *static_cast<Job*>(context);
    while (!job.go.load()) SleepMilliseconds(1);
    SleepMilliseconds(5);
    job.ranOn = std::this_thread::get_id();
    job.steps = 1000;
}

TEST(JoinedThread, RunsBesideTheCallerAndIsWaitedFor) {
    const struct {
        const char* what;
        bool byJoin;  // else by the owner's end
    } cases[] = {{"by Join", true}, {"when the owner goes", false}};
    for (const auto& c : cases) {
        Job job;
        {
            JoinedThread t;
            EXPECT_FALSE(t.Running()) << c.what;
            ASSERT_TRUE(t.Start(Work, &job)) << c.what;
            EXPECT_TRUE(t.Running()) << c.what;
            EXPECT_EQ(job.steps, 0) << c.what;  // it waits for go
            job.go.store(true);
            if (c.byJoin) {
                t.Join();
                EXPECT_FALSE(t.Running()) << c.what;
                EXPECT_EQ(job.steps, 1000) << c.what;
                t.Join();  // once more: nothing
            }
        }
        EXPECT_EQ(job.steps, 1000) << c.what;
        EXPECT_NE(job.ranOn, std::this_thread::get_id()) << c.what;
    }
}

// A second Start waits for the first work before it runs the next.
TEST(JoinedThread, AStartAfterAnotherWaitsForIt) {
    Job first;
    Job second;
    first.go.store(true);
    second.go.store(true);
    JoinedThread t;
    ASSERT_TRUE(t.Start(Work, &first));
    ASSERT_TRUE(t.Start(Work, &second));
    EXPECT_EQ(first.steps, 1000);
    t.Join();
    EXPECT_EQ(second.steps, 1000);
}

// Every share runs once, whatever the number of shares; a share that runs
// out of memory is told, and the others still run.
TEST(RunShares, RunsEveryShareOnce) {
    const struct {
        std::size_t shares;
        std::size_t failing;  // a share that throws std::bad_alloc, or shares
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {16, 16}, {64, 64}, {16, 5}, {1, 0}};
    for (const auto& c : cases) {
        std::vector<std::atomic<int>> runs(c.shares);
        auto each = [&](std::size_t share) {
            runs[share].fetch_add(1);
            if (share == c.failing) throw std::bad_alloc();
        };
        bool ok = RunShares(c.shares, each);
        EXPECT_EQ(ok, c.failing >= c.shares) << c.shares << " shares";
        for (std::size_t i = 0; i < c.shares; ++i)
            EXPECT_EQ(runs[i].load(), 1) << i << " of " << c.shares;
    }
}

}  // namespace
}  // namespace lm
