// The two ways a count reads its files, several in flight on a ring (where
// the system gives one) and one at a time on each thread (LM_IO=threads),
// give one result: every figure, every status, in every output.
#include "engine/file_ring.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "support/file_faults.h"
#include "tests/common/count_fixture.h"
#include "tests/common/threads_only.h"

#if !defined(_WIN32)
#include <unistd.h>

#include <sys/stat.h>

namespace lm {
namespace {

using test::ThreadsOnly;

std::string Both(const std::string& path, ScanFlags flags, unsigned threads, bool* same) {
    CountResult ring;
    CountResult plain;
    CountOutcome a = test::CountAs(ring, path, flags, threads, true);
    CountOutcome b;
    {
        ThreadsOnly pinned;
        b = test::CountAs(plain, path, flags, threads, true);
    }
    std::string ringText = FormatJson(ring, true) + FormatReport(ring);
    std::string plainText = FormatJson(plain, true) + FormatReport(plain);
    *same = a == b && ringText == plainText;
    return ringText;
}

class FileRing : public test::CountFixture {
  protected:
    void SetUp() override {
        if (!RingsAvailable()) GTEST_SKIP() << "no io_uring here: a count reads on its threads";
        const char* io = std::getenv("LM_IO");
        if (io != nullptr && std::string(io) == "threads")
            GTEST_SKIP() << "LM_IO=threads: the one way this run tests";
    }
};

// Sizes about every boundary of a ring's piece and of a thread's piece,
// some files missing, a directory and a FIFO among them, on any thread count.
TEST_F(FileRing, TheRingAndTheThreadsGiveOneResult) {
    std::mt19937 rng(11);
    const std::vector<std::size_t> edges = {0,
                                            1,
                                            kRingPieceBytes - 1,
                                            kRingPieceBytes,
                                            kRingPieceBytes + 1,
                                            kPieceBytes - 1,
                                            kPieceBytes,
                                            kPieceBytes + 1,
                                            2 * kPieceBytes + 3};
    std::string project;
    const char* kinds[] = {".c", ".cpp", ".h", ".bas", ".rc"};
    for (int i = 0; i < 1500; ++i) {
        std::string name = "f" + std::to_string(i) + kinds[i % 5];
        std::size_t size =
            i < static_cast<int>(edges.size()) * 3 ? edges[i % edges.size()] : rng() % 9000;
        std::string text;
        static const char* lines[] = {"int x;\n", "// c\r\n", "\n", "/* a\n b */\n", "' v\n"};
        while (text.size() < size) text += lines[rng() % 5];
        text.resize(size);
        if (i % 97 != 5) {  // the others are missing
            ASSERT_TRUE(dir_.Write(name, text));
        }
        project += "SOURCE=" + name + "\r\n";
    }
    ASSERT_TRUE(dir_.MakeDir("dir.c"));
    ASSERT_EQ(mkfifo(dir_.Join("fifo.c").c_str(), 0600), 0);
    project += "SOURCE=dir.c\r\nSOURCE=fifo.c\r\n";
    ASSERT_TRUE(dir_.Write("p.dsp", project));
    for (ScanFlags flags : {ScanFlags{0}, ScanFlags{kExcludeComments | kExcludeBlank}}) {
        for (unsigned threads : {1u, 3u, 16u}) {
            bool same = false;
            std::string text = Both(dir_.Join("p.dsp"), flags, threads, &same);
            EXPECT_TRUE(same) << threads << " threads, flags " << flags;
            EXPECT_NE(text.find("dir.c"), std::string::npos);
        }
    }
}

// A file system that cannot read without waiting answers a ring's read of
// a regular file (opened O_NONBLOCK) with EAGAIN, as a FIFO with a writer
// does: the file is counted on the thread, never called missing.
TEST_F(FileRing, AReadThatWouldWaitIsCountedOnTheThread) {
    std::string project;
    for (int i = 0; i < 200; ++i) {
        std::string name = (i % 2 == 0 ? "wait" : "plain") + std::to_string(i) + ".c";
        ASSERT_TRUE(dir_.Write(name, std::string(i * 37 % 5000, 'x') + "\n/* c */\n"));
        project += "SOURCE=" + name + "\r\n";
    }
    ASSERT_EQ(mkfifo(dir_.Join("wait_fifo.c").c_str(), 0600), 0);
    project += "SOURCE=wait_fifo.c\r\n";
    ASSERT_TRUE(dir_.Write("p.dsp", project));
    const std::string path = dir_.Join("p.dsp");
    for (unsigned threads : {1u, 4u}) {
        CountResult plain;
        {
            ThreadsOnly pinned;
            ASSERT_EQ(test::CountAs(plain, path, kExcludeComments, threads, true),
                      CountOutcome::kOk);
        }
        FileFaultPlan plan;
        plan.pathPart = "wait";
        plan.ringReadsWait = true;
        PlanFileFaults(&plan);
        CountResult ring;
        CountOutcome got = test::CountAs(ring, path, kExcludeComments, threads, true);
        PlanFileFaults(nullptr);
        ASSERT_EQ(got, CountOutcome::kOk);
        EXPECT_EQ(FormatJson(ring, true), FormatJson(plain, true)) << threads << " threads";
        EXPECT_EQ(ring.missing.size(), 1u);  // the FIFO alone
    }
}

// The projects of the test fixtures, each file through both ways.
TEST_F(FileRing, TheFixturesCountAlikeBothWays) {
    const char* projects[] = {"Solution.sln", "Solution.slnx"};
    for (const char* p : projects) {
        bool same = false;
        (void)Both(std::string(LM_FIXTURES_DIR) + "/vs/" + p, 0, 0, &same);
        EXPECT_TRUE(same) << p;
    }
}

}  // namespace
}  // namespace lm
#endif
