// A diff reads its files as a count reads them: a file is missing only when
// it is not there for the count (absent, no file, no permission, held by
// another program); every other fault fails the diff and says which file of
// which side and why. The system's faults are planned
// (support/file_faults.h): the tests run as root, and no system fails a read
// or runs out of descriptors on demand.
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "engine/diff/diff_count.h"
#include "engine/report/failure_reason.h"
#include "engine/report/formatters_diff.h"
#include "engine/scan/line_counter.h"
#include "support/file_faults.h"
#include "support/system_error.h"
#include "tests/common/planned_faults.h"
#include "tests/common/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>

#else
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <sys/resource.h>
#endif
#include <cstdio>
#include <cstring>

namespace lm {
namespace {

using test::kAbsent;
using test::kDenied;
using test::kDiskError;
using test::kHeld;
using test::kNoDescriptor;
using test::kNoMemory;
using test::PlannedFaults;

std::string Dsp(const char* const* sources, std::size_t n) {
    std::string text = "# Microsoft Developer Studio Project File - Name=\"p\"\r\n";
    for (std::size_t i = 0; i < n; ++i) text += std::string("SOURCE=") + sources[i] + "\r\n";
    return text;
}

class DiffFaults : public ::testing::Test {
  protected:
    // a.c and c.c around the file the faults strike, of several pieces on
    // both sides and edited in the new one.
    static constexpr std::size_t kFaultyBytes = 3 * kPieceBytes + 5;

    void SetUp() override {
        const char* const kSources[] = {"a.c", "faulty.c", "c.c"};
        for (const char* side : {"old/", "new/"}) {
            std::string s(side);
            ASSERT_TRUE(dir_.Write(s + "a.c", "a\n// b\n"));
            std::string faulty(kFaultyBytes, '\n');
            if (s == "new/") faulty.insert(kPieceBytes, "x");
            ASSERT_TRUE(dir_.Write(s + "faulty.c", faulty));
            ASSERT_TRUE(dir_.Write(s + "c.c", s == "new/" ? "c\nd\n" : "c\n"));
            ASSERT_TRUE(dir_.Write(s + "p.dsp", Dsp(kSources, 3)));
        }
    }
    CountOutcome Diff(DiffResult& result, unsigned threads) {
        std::string oldPath = dir_.Join("old/p.dsp");
        std::string newPath = dir_.Join("new/p.dsp");
        DiffRequest request;
        request.oldPath = oldPath.c_str();
        request.newPath = newPath.c_str();
        request.threads = threads;
        return RunDiff(request, result);
    }

    test::TempDir dir_;
};

TEST_F(DiffFaults, EachCauseIsToldApartOnEitherSide) {
    DiffResult whole;
    ASSERT_EQ(Diff(whole, 1), CountOutcome::kOk);
    ASSERT_EQ(whole.pairs.size(), 3u);
    EXPECT_EQ(whole.pairs[1].status, DiffStatus::kChanged);
    const DiffPair& faulty = whole.pairs[1];
    EXPECT_EQ(faulty.unchanged + faulty.changed + faulty.deleted, kFaultyBytes + 1);
    EXPECT_EQ(faulty.added + faulty.changed + faulty.deleted, 2u);
    EXPECT_EQ(whole.oldSide.files[1].bytes, kFaultyBytes);
    const std::string wholeTsv = FormatDiffTsv(whole);

    const struct {
        const char* what;
        std::uint32_t openError;
        int openFailures;
        std::uint32_t readError;
        std::uint64_t readAfter;
        CountOutcome outcome;
        bool missing;          // with kOk: the pair is missing, else all is whole
        std::uint32_t reason;  // the system's error named, with a failed diff
    } cases[] = {
        {"absent", kAbsent, -1, 0, 0, CountOutcome::kOk, true, 0},
        {"no permission", kDenied, -1, 0, 0, CountOutcome::kOk, true, 0},
        {"held by another program", kHeld, -1, 0, 0, CountOutcome::kOk, true, 0},
        {"no descriptor, for a while", kNoDescriptor, 3, 0, 0, CountOutcome::kOk, false, 0},
        {"no descriptor at all", kNoDescriptor, -1, 0, 0, CountOutcome::kNoDescriptors, false,
         kNoDescriptor},
        {"no memory to open", kNoMemory, -1, 0, 0, CountOutcome::kNoMemory, false, 0},
        {"a disk error on open", kDiskError, -1, 0, 0, CountOutcome::kReadError, false, kDiskError},
        {"a disk error on the first read", 0, 0, kDiskError, 0, CountOutcome::kReadError, false,
         kDiskError},
        {"a disk error in the middle", 0, 0, kDiskError, kPieceBytes + 7, CountOutcome::kReadError,
         false, kDiskError},
        {"a disk error at the end", 0, 0, kDiskError, kFaultyBytes, CountOutcome::kReadError, false,
         kDiskError},
    };
    for (DiffSide side : {DiffSide::kOld, DiffSide::kNew}) {
        const std::string part = std::string(side == DiffSide::kOld ? "old" : "new") +
                                 test::NativeSeparator() + "faulty.c";
        for (unsigned threads : {1u, 3u}) {
            for (const auto& c : cases) {
                const std::string what =
                    std::string(c.what) + ", " + part + ", " + std::to_string(threads) + " threads";
                FileFaultPlan plan;
                plan.pathPart = part.c_str();
                plan.openError = c.openError;
                plan.openFailures = c.openFailures;
                plan.readError = c.readError;
                plan.readAfter = c.readAfter;
                DiffResult r;
                CountOutcome outcome;
                {
                    PlannedFaults faults(plan);
                    outcome = Diff(r, threads);
                }
                ASSERT_EQ(outcome, c.outcome) << what;
                if (c.outcome == CountOutcome::kOk && !c.missing) {
                    EXPECT_EQ(FormatDiffTsv(r), wholeTsv) << what;
                } else if (c.outcome == CountOutcome::kOk) {
                    ASSERT_EQ(r.pairs.size(), 3u) << what;
                    EXPECT_EQ(r.pairs[0].status, DiffStatus::kSame) << what;
                    EXPECT_EQ(r.pairs[1].status, DiffStatus::kMissing) << what;
                    EXPECT_EQ(r.pairs[2].status, DiffStatus::kChanged) << what;
                    const CountResult& hit = side == DiffSide::kOld ? r.oldSide : r.newSide;
                    const CountResult& other = side == DiffSide::kOld ? r.newSide : r.oldSide;
                    ASSERT_EQ(hit.missing.size(), 1u) << what;
                    EXPECT_EQ(hit.missing[0], "faulty.c") << what;
                    EXPECT_TRUE(other.missing.empty()) << what;
                    // The side that is there still counts whole.
                    EXPECT_EQ(other.files[1].bytes, kFaultyBytes + (side == DiffSide::kOld))
                        << what;
                } else if (c.reason != 0) {
                    EXPECT_EQ(r.failedSide, side) << what;
                    const CountResult& hit = side == DiffSide::kOld ? r.oldSide : r.newSide;
                    EXPECT_EQ(hit.failedFile, "faulty.c") << what;
                    EXPECT_EQ(hit.systemReason, SystemErrorText(c.reason)) << what;
                    EXPECT_NE(hit.systemReason, "") << what;
                    std::string told = FailureReason(outcome, "p.dsp", hit);
                    EXPECT_NE(told.find("「faulty.c」"), std::string::npos) << told;
                } else {
                    EXPECT_EQ(r.failedSide, DiffSide::kNone) << what;
                }
            }
        }
    }
    // Nothing planned: the same diff again, whole.
    DiffResult again;
    ASSERT_EQ(Diff(again, 3), CountOutcome::kOk);
    EXPECT_EQ(FormatDiffTsv(again), wholeTsv);
}

// A sparse file of 5 GiB whose first line is longer than 4 GiB: its size
// and offsets would wrap in 32 bits, and its text would not fit in the
// memory of the 32-bit build. It is read whole and its lines compared.
TEST(DiffHugeFiles, AFileOf5GiBComparesWhole) {
    test::TempDir dir;
    std::string path = dir.Join("huge.c");
    ASSERT_TRUE(dir.Write("small.c", "x\n/\n\n"));
    const std::uint64_t size = 5ULL << 30;
    ASSERT_TRUE(dir.WriteSparse("huge.c", size, {{(1ULL << 32) + 1, "\n"}, {size - 3, "/\n\n"}}));
    std::string newPath = dir.Join("small.c");
    DiffRequest request;
    request.oldPath = path.c_str();
    request.newPath = newPath.c_str();
    DiffResult r;
    ASSERT_EQ(RunDiff(request, r), CountOutcome::kOk);
    ASSERT_EQ(r.pairs.size(), 1u);
    // Old: 4 GiB of NULs, NULs and "/", two empty lines; new: "x", "/",
    // two empty lines.
    const DiffPair& p = r.pairs[0];
    EXPECT_EQ(p.status, DiffStatus::kChanged);
    EXPECT_EQ(p.changed, 2u);
    EXPECT_EQ(p.unchanged, 2u);
    EXPECT_EQ(p.added + p.deleted, 0u);
    EXPECT_TRUE(r.oldSide.missing.empty());
    EXPECT_EQ(r.oldSide.files[0].bytes, size);
    EXPECT_EQ(r.oldSide.files[0].lines, 4u);
    EXPECT_EQ(r.oldSide.totalBytes, size);
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// The address space this process takes now, in bytes.
std::uint64_t AddressSpace() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

// Lines whose ids and hashes do not fit in the memory there is fail the
// diff for lack of memory, never give a smaller figure; with the memory
// back, the same diff is whole.
TEST(DiffMemory, LinesBeyondTheMemoryFailTheDiff) {
    test::TempDir dir;
    {
        // 3 000 000 distinct lines a side, no line in common.
        std::string a, b;
        char line[32];
        for (int i = 0; i < 3000000; ++i) {
            std::snprintf(line, sizeof line, "a%07d\n", i);
            a += line;
            std::snprintf(line, sizeof line, "b%07d\n", i);
            b += line;
        }
        ASSERT_TRUE(dir.Write("a.c", a));
        ASSERT_TRUE(dir.Write("b.c", b));
    }
    std::string oldPath = dir.Join("a.c");
    std::string newPath = dir.Join("b.c");
    DiffRequest request;
    request.oldPath = oldPath.c_str();
    request.newPath = newPath.c_str();
    request.threads = 1;
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(AddressSpace() + (96u << 20));
    DiffResult starved;
    CountOutcome outcome;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &limited), 0);
    outcome = RunDiff(request, starved);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);
    EXPECT_EQ(outcome, CountOutcome::kNoMemory);
    EXPECT_EQ(starved.failedSide, DiffSide::kNone);

    DiffResult whole;
    ASSERT_EQ(RunDiff(request, whole), CountOutcome::kOk);
    EXPECT_EQ(whole.totals.changed, 3000000u);
    EXPECT_EQ(whole.totals.unchanged, 1u);  // the empty last lines
}
#endif

#if !defined(_WIN32)
// A pseudo-file states no size (0) and yields its text when read: it counts
// what it yields, as a count reads it.
TEST(DiffPseudoFiles, CountWhatTheyYield) {
    const char* kPseudo = "/proc/filesystems";
    std::ifstream in(kPseudo, std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << kPseudo;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 0u);
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("copy.c", text));
    ASSERT_EQ(symlink(kPseudo, dir.Join("linked.c").c_str()), 0);
    std::string oldPath = dir.Join("linked.c");
    std::string newPath = dir.Join("copy.c");
    DiffRequest request;
    request.oldPath = oldPath.c_str();
    request.newPath = newPath.c_str();
    DiffResult r;
    ASSERT_EQ(RunDiff(request, r), CountOutcome::kOk);
    ASSERT_EQ(r.pairs.size(), 1u);
    std::uint64_t lines = 1;
    for (char ch : text) lines += ch == '\n';
    EXPECT_EQ(r.pairs[0].status, DiffStatus::kSame);
    EXPECT_EQ(r.pairs[0].unchanged, lines);
    EXPECT_EQ(r.oldSide.files[0].bytes, text.size());
    EXPECT_EQ(r.oldSide.files[0].lines, lines);
}
#endif

}  // namespace
}  // namespace lm
