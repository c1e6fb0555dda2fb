// The two ways a diff reads short files, both of a pair at once on the
// thread's ring (where the system gives one) and one at a time on the
// thread (LM_IO=threads), give one result in every output; and the ring
// itself reads a file whole only when it is a file shorter than the buffer.
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/diff/diff_count.h"
#include "engine/file_ring.h"
#include "engine/report/formatters_diff.h"
#include "engine/scan/line_counter.h"
#include "engine/whole_file_ring.h"
#include "tests/common/temp_dir.h"
#include "tests/common/threads_only.h"

#if !defined(_WIN32)
#include <sys/stat.h>

namespace lm {
namespace {

using test::ThreadsOnly;

std::string DiffText(const std::string& oldPath, const std::string& newPath, ScanFlags flags,
                     unsigned threads, CountOutcome* outcome) {
    DiffRequest request;
    request.oldPath = oldPath.c_str();
    request.newPath = newPath.c_str();
    request.flags = flags;
    request.threads = threads;
    DiffResult result;
    *outcome = RunDiff(request, result);
    return FormatDiffJson(result, true) + FormatDiffShownText(result) + FormatDiffByFile(result) +
           FormatDiffCsv(result);
}

class DiffRing : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!RingsAvailable()) GTEST_SKIP() << "no io_uring here: a diff reads on its threads";
        const char* io = std::getenv("LM_IO");
        if (io != nullptr && std::string(io) == "threads")
            GTEST_SKIP() << "LM_IO=threads: the one way this run tests";
    }
    test::TempDir dir_;
};

std::string Text(std::mt19937& rng, std::size_t size) {
    static const char* lines[] = {"int x;\n", "// c\r\n", "\n", "/* a\n b */\n", "  y = 2;\r\n"};
    std::string text;
    while (text.size() < size) text += lines[rng() % 5];
    text.resize(size);
    return text;
}

// Pairs of every kind (the same, edited, grown or cut across a piece's end,
// missing on one side or both, a directory, a FIFO) at sizes about every
// boundary of the ring's buffer and of a thread's piece.
TEST_F(DiffRing, TheRingAndTheThreadsGiveOneDiff) {
    std::mt19937 rng(5);
    const std::vector<std::size_t> edges = {0,
                                            1,
                                            2,
                                            kRingPieceBytes - 1,
                                            kRingPieceBytes,
                                            kRingPieceBytes + 1,
                                            kPieceBytes - 1,
                                            kPieceBytes,
                                            kPieceBytes + 1};
    ASSERT_TRUE(dir_.MakeDir("old"));
    ASSERT_TRUE(dir_.MakeDir("new"));
    std::string project;
    for (int i = 0; i < 1200; ++i) {
        std::string name = "f" + std::to_string(i) + (i % 3 == 0 ? ".cpp" : ".c");
        bool edge = i < static_cast<int>(edges.size()) * 6;
        std::size_t size = edge ? edges[i % edges.size()] : rng() % 7000;
        std::string oldText = Text(rng, size);
        std::string newText = oldText;
        switch (edge ? (i / edges.size()) % 6 : i % 6) {
            case 0:  // the same
                break;
            case 1:  // a line edited
                if (!newText.empty()) newText[newText.size() / 2] = 'Q';
                break;
            case 2:  // one byte more: across the end of a piece
                newText += "z";
                break;
            case 3:  // one byte less
                if (!newText.empty()) newText.pop_back();
                break;
            case 4:  // text of its own
                newText = Text(rng, size);
                break;
            case 5:  // missing in one side or both
                newText.clear();
                break;
        }
        bool oldThere = !(i % 6 == 5 && i % 4 == 0) && i % 101 != 9;
        bool newThere = !(i % 6 == 5 && i % 4 == 1) && i % 103 != 9;
        if (oldThere) {
            ASSERT_TRUE(dir_.Write("old/" + name, oldText));
        }
        if (newThere) {
            ASSERT_TRUE(dir_.Write("new/" + name, newText));
        }
        project += "SOURCE=" + name + "\r\n";
    }
    for (const char* side : {"old", "new"}) {
        ASSERT_TRUE(dir_.MakeDir(std::string(side) + "/dir.c"));
        ASSERT_EQ(mkfifo(dir_.Join(std::string(side) + "/fifo.c").c_str(), 0600), 0);
        ASSERT_TRUE(dir_.Write(std::string(side) + "/p.dsp",
                               project + "SOURCE=dir.c\r\nSOURCE=fifo.c\r\n"));
    }
    const std::string oldPath = dir_.Join("old/p.dsp");
    const std::string newPath = dir_.Join("new/p.dsp");
    for (ScanFlags flags : {ScanFlags{0}, ScanFlags{kExcludeComments | kExcludeBlank}}) {
        for (unsigned threads : {1u, 4u, 16u}) {
            CountOutcome ring = CountOutcome::kOk, plain = CountOutcome::kOk;
            std::string ringText = DiffText(oldPath, newPath, flags, threads, &ring);
            std::string plainText;
            {
                ThreadsOnly pinned;
                plainText = DiffText(oldPath, newPath, flags, threads, &plain);
            }
            EXPECT_EQ(ring, CountOutcome::kOk);
            EXPECT_EQ(ring, plain);
            EXPECT_EQ(ringText, plainText) << threads << " threads, flags " << flags;
            EXPECT_NE(ringText.find("dir.c"), std::string::npos);
            EXPECT_NE(ringText.find("f9.c"), std::string::npos);
        }
    }
}

// What the ring takes and what it leaves to the caller's reader.
TEST_F(DiffRing, TheRingReadsOnlyFilesShorterThanTheBuffer) {
    constexpr std::size_t kBuffer = 4096;
    struct Case {
        const char* name;
        std::size_t size;  // of a file written; kNone: none
        bool read;
    };
    constexpr std::size_t kNone = ~std::size_t{0};
    const Case kCases[] = {
        {"one byte", 1, true},
        {"one byte short of the buffer", kBuffer - 1, true},
        {"as long as the buffer", kBuffer, false},
        {"longer than the buffer", 3 * kBuffer + 5, false},
        {"empty", 0, false},
        {"absent", kNone, false},
    };
    std::mt19937 rng(3);
    WholeFileRing ring;
    for (const Case& c : kCases) {
        std::string text = Text(rng, c.size == kNone ? 0 : c.size);
        std::string path = dir_.Join(std::string(c.name) + ".c");
        if (c.size != kNone) {
            ASSERT_TRUE(dir_.Write(std::string(c.name) + ".c", text));
        }
        // Each case beside a short file, in both slots: one leaves, one reads.
        std::string other = Text(rng, 100);
        ASSERT_TRUE(dir_.Write("other.c", other));
        std::string otherPath = dir_.Join("other.c");
        for (int first = 0; first < 2; ++first) {
            std::vector<char> a(kBuffer), b(kBuffer);
            WholeRead reads[2];
            WholeRead& mine = reads[first == 0 ? 0 : 1];
            WholeRead& theirs = reads[first == 0 ? 1 : 0];
            mine = WholeRead{path.c_str(), a.data(), kBuffer};
            theirs = WholeRead{otherPath.c_str(), b.data(), kBuffer};
            ring.Read(reads, 2);
            EXPECT_EQ(mine.read, c.read) << c.name;
            if (mine.read) {
                EXPECT_EQ(std::string(a.data(), mine.got), text) << c.name;
            }
            ASSERT_TRUE(theirs.read) << c.name;
            EXPECT_EQ(std::string(b.data(), theirs.got), other) << c.name;
        }
    }
    // A directory and a FIFO are no files to the ring.
    ASSERT_TRUE(dir_.MakeDir("dir.c"));
    ASSERT_EQ(mkfifo(dir_.Join("fifo.c").c_str(), 0600), 0);
    for (const char* name : {"dir.c", "fifo.c"}) {
        std::string path = dir_.Join(name);
        std::vector<char> a(kBuffer);
        WholeRead read{path.c_str(), a.data(), kBuffer};
        ring.Read(&read, 1);
        EXPECT_FALSE(read.read) << name;
    }
}

}  // namespace
}  // namespace lm
#endif
