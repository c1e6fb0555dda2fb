// A listed file that cannot be counted is missing only when it is not there
// for the count (absent, no file, no permission, held by another program);
// every other fault fails the count and says which file and why. The
// system's faults are planned (support/file_faults.h): the tests run as
// root, and no system fails a read or runs out of descriptors on demand.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/report/failure_reason.h"
#include "engine/scan/line_counter.h"
#include "support/file_faults.h"
#include "support/system_error.h"
#include "tests/common/count_fixture.h"
#include "tests/common/planned_faults.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#include <unistd.h>

#include <sys/resource.h>
#endif

namespace lm {
namespace {

using test::kAbsent;
using test::kDenied;
using test::kDiskError;
using test::kHeld;
using test::kNoDescriptor;
using test::kNoMemory;
using test::kSystemFull;
using test::PlannedFaults;

class CountFaults : public test::CountFixture {
  protected:
    void SetUp() override {
        // a.c and c.c around the file the faults strike, of several pieces.
        ASSERT_TRUE(dir_.Write("a.c", "a\n// b\n"));
        ASSERT_TRUE(dir_.Write("faulty.c", std::string(3 * kPieceBytes + 5, '\n')));
        ASSERT_TRUE(dir_.Write("c.c", "c\n"));
        ASSERT_TRUE(dir_.Write("p.dsp", "SOURCE=a.c\r\nSOURCE=faulty.c\r\nSOURCE=c.c\r\n"));
    }
    CountOutcome Count(unsigned threads) {
        return CountChosen(dir_.Join("p.dsp"), kExcludeComments, threads);
    }
};

TEST_F(CountFaults, EachCauseIsToldApart) {
    const std::int64_t wholeLines = 3 + static_cast<std::int64_t>(3 * kPieceBytes + 5) + 1 + 2;
    const std::int64_t wholeBytes = 7 + static_cast<std::int64_t>(3 * kPieceBytes + 5) + 2;
    const struct {
        const char* what;
        std::uint32_t openError;
        int openFailures;
        std::uint32_t readError;
        std::uint64_t readAfter;
        CountOutcome outcome;
        const char* missing;   // with kOk
        std::uint32_t reason;  // the system's error named, with a failed count
    } cases[] = {
        {"absent", kAbsent, -1, 0, 0, CountOutcome::kOk, "\r\nfaulty.c\r\n", 0},
        {"no permission", kDenied, -1, 0, 0, CountOutcome::kOk, "\r\nfaulty.c\r\n", 0},
        {"held by another program", kHeld, -1, 0, 0, CountOutcome::kOk, "\r\nfaulty.c\r\n", 0},
        {"no descriptor, for a while", kNoDescriptor, 3, 0, 0, CountOutcome::kOk, "", 0},
        {"no descriptor in the system, for a while", kSystemFull, 2, 0, 0, CountOutcome::kOk, "",
         0},
        {"no descriptor at all", kNoDescriptor, -1, 0, 0, CountOutcome::kNoDescriptors, "",
         kNoDescriptor},
        {"no memory to open", kNoMemory, -1, 0, 0, CountOutcome::kNoMemory, "", 0},
        {"a disk error on open", kDiskError, -1, 0, 0, CountOutcome::kReadError, "", kDiskError},
        {"a disk error on the first read", 0, 0, kDiskError, 0, CountOutcome::kReadError, "",
         kDiskError},
        {"a disk error in the first piece", 0, 0, kDiskError, 100, CountOutcome::kReadError, "",
         kDiskError},
        {"a disk error in the middle", 0, 0, kDiskError, kPieceBytes + 7, CountOutcome::kReadError,
         "", kDiskError},
        {"a disk error before the end", 0, 0, kDiskError, 3 * kPieceBytes + 4,
         CountOutcome::kReadError, "", kDiskError},
        {"a disk error at the end", 0, 0, kDiskError, 3 * kPieceBytes + 5, CountOutcome::kReadError,
         "", kDiskError},
    };
    for (unsigned threads : {1u, 3u}) {
        for (const auto& c : cases) {
            const std::string what =
                std::string(c.what) + ", " + std::to_string(threads) + " threads";
            FileFaultPlan plan;
            plan.pathPart = "faulty.c";
            plan.openError = c.openError;
            plan.openFailures = c.openFailures;
            plan.readError = c.readError;
            plan.readAfter = c.readAfter;
            CountOutcome outcome;
            {
                PlannedFaults faults(plan);
                outcome = Count(threads);
            }
            ASSERT_EQ(outcome, c.outcome) << what;
            if (c.outcome == CountOutcome::kOk) {
                EXPECT_EQ(Missing(), c.missing) << what;
                bool lost = c.missing[0] != '\0';
                EXPECT_EQ(result_.fileCount, 3) << what;
                EXPECT_EQ(result_.totalLines, lost ? 3 + 2 - 1 : wholeLines - 1) << what;
                EXPECT_EQ(result_.totalBytes, lost ? 9 : wholeBytes) << what;
            } else if (c.reason != 0) {
                EXPECT_EQ(result_.failedFile, "faulty.c") << what;
                EXPECT_EQ(result_.systemReason, SystemErrorText(c.reason)) << what;
                EXPECT_NE(result_.systemReason, "") << what;
                std::string told = FailureReason(outcome, "p.dsp", result_);
                EXPECT_NE(told.find("「faulty.c」"), std::string::npos) << told;
                EXPECT_NE(told.find(result_.systemReason), std::string::npos) << told;
            }
        }
    }
    // Nothing planned: the same project counts whole, one count after another.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(Count(2), CountOutcome::kOk);
        EXPECT_EQ(result_.totalLines, wholeLines - 1);
        EXPECT_EQ(Missing(), "");
    }
}

#if !defined(_WIN32)
// A real shortage: far fewer descriptors than threads. Those that find none
// wait for another thread to close one, and every file counts.
TEST_F(CountFaults, FewDescriptorsForManyThreadsCountEveryFile) {
    std::string dsp;
    for (int i = 0; i < 2000; ++i) {
        std::string name = "f" + std::to_string(i) + ".c";
        ASSERT_TRUE(dir_.Write(name, std::string(static_cast<std::size_t>(i % 50), '\n')));
        dsp += "SOURCE=" + name + "\r\n";
    }
    ASSERT_TRUE(dir_.Write("many.dsp", dsp));
    ASSERT_EQ(CountChosen(dir_.Join("many.dsp"), 0, 16), CountOutcome::kOk);
    const std::int64_t lines = result_.totalLines;
    // The lowest free descriptor tells how many are taken: leave 4 more.
    int probe = dup(0);
    ASSERT_GE(probe, 0);
    close(probe);
    rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    few.rlim_cur = static_cast<rlim_t>(probe + 4);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    CountOutcome outcome = CountChosen(dir_.Join("many.dsp"), 0, 16);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    ASSERT_EQ(outcome, CountOutcome::kOk);
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(result_.totalLines, lines);
    EXPECT_EQ(result_.fileCount, 2000);
}

// A pseudo-file states no size: it counts what it yields.
TEST_F(CountFaults, APseudoFileCountsWhatItYields) {
    ASSERT_EQ(symlink("/proc/self/status", dir_.Join("status.c").c_str()), 0);
    ASSERT_TRUE(dir_.Write("s.dsp", "SOURCE=status.c\r\n"));
    ASSERT_EQ(CountChosen(dir_.Join("s.dsp")), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "");
    EXPECT_GT(result_.totalBytes, 100);
    EXPECT_GT(result_.totalLines, 10);  // Name:, Umask:, State:, Tgid:, ...
}
#endif

}  // namespace
}  // namespace lm
