// The count's two steps taken one at a time: the list alone counts no line,
// the count alone takes a list made by hand, and the two in turn give what
// RunCount gives.
#include <gtest/gtest.h>
#include <string>

#include "engine/count.h"
#include "engine/listing.h"
#include "support/resolve_path.h"
#include "tests/common/temp_dir.h"

namespace lm {
namespace {

// Filled by position in FiguresOf and in the case table. The last two fields share a type, so
// swapping them would still compile and mix up bytes and lines.
struct Figures {
    std::int32_t files;
    std::int64_t bytes;
    std::int64_t lines;
};

Figures FiguresOf(const CountResult& r) {
    return {r.fileCount, r.totalBytes, r.totalLines};
}

class CountSteps : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            dir_.Write("a.c", "int a;\r\n// b\r\n\r\n"));  // 16 bytes, 4 lines, 1 comment, 2 blank
        ASSERT_TRUE(dir_.Write(
            "sub/b.h", "/* x\r\n y */\r\nint b;\r\n"));  // 21 bytes, 4 lines, 2 comment, 1 blank
        ASSERT_TRUE(
            dir_.Write("m.def", "; x\r\nEXPORTS\r\n"));  // 14 bytes, 3 lines, 1 comment, 1 blank
        // Of the five names, gone.c is never written, so it counts as a missing file, and
        // notes.txt is left out of the list. That makes 4 files in the plain count.
        ASSERT_TRUE(dir_.Write("p.dsp",
                               "SOURCE=.\\a.c\r\nSOURCE=.\\sub\\b.h\r\nSOURCE=.\\m.def\r\n"
                               "SOURCE=.\\gone.c\r\nSOURCE=.\\notes.txt\r\n"));
    }
    test::TempDir dir_;
};

TEST_F(CountSteps, TheTwoStepsInTurnAreTheCount) {
    // The plain count gives 16 + 21 + 14 = 51 bytes and 4 + 4 + 3 = 11 lines. Without comments, 1
    // line goes from a.c and 2 from b.h, but the ";" line of m.def stays: 8. Without the 2 + 1 + 1
    // blank lines as well, 4 remain. Without the header, 30 bytes and 4 + 3 = 7 lines are left.
    const struct {
        const char* chosen;
        ScanFlags flags;
        Figures figures;
    } cases[] = {
        {"p.dsp", 0, {4, 51, 11}},
        {"p.dsp", kExcludeComments, {4, 51, 8}},  // m.def under the project's C rule
        {"p.dsp", kExcludeComments | kExcludeBlank, {4, 51, 4}},
        {"p.dsp", kExcludeHeader, {3, 30, 7}},
        {"a.c", 0, {1, 16, 4}},
        {"gone.c", 0, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        for (unsigned threads : {1u, 4u}) {
            const std::string path = dir_.Join(c.chosen);
            CountRequest request;
            // The request holds only a pointer into path, so path has to live until both counts
            // are done.
            request.path = path.c_str();
            request.flags = c.flags;
            request.threads = threads;
            CountResult whole;
            ASSERT_EQ(RunCount(request, whole), CountOutcome::kOk) << c.chosen;

            // The first step fills both the result and the resolver, and the second step must be
            // given the same two, since the listed names are opened through that resolver.
            CountResult stepped;
            PathResolver resolver;
            ASSERT_EQ(ListCountFiles(request, stepped, resolver), CountOutcome::kOk) << c.chosen;
            // Listed, not counted.
            EXPECT_EQ(stepped.files.size(), whole.files.size()) << c.chosen;
            for (const FileEntry& e : stepped.files) EXPECT_EQ(e.lines, 0u) << e.path;
            EXPECT_EQ(stepped.totalLines, 0) << c.chosen;
            ASSERT_EQ(CountListedFiles(request, stepped, resolver), CountOutcome::kOk) << c.chosen;

            // Both results are held to the figures worked out by hand, because comparing them only
            // with each other would let an error common to both pass.
            for (const CountResult* r : {&whole, &stepped}) {
                Figures f = FiguresOf(*r);
                EXPECT_EQ(f.files, c.figures.files) << c.chosen << " " << c.flags;
                EXPECT_EQ(f.bytes, c.figures.bytes) << c.chosen << " " << c.flags;
                EXPECT_EQ(f.lines, c.figures.lines) << c.chosen << " " << c.flags;
            }
            // The loop uses one index for both lists, so a difference in length has to stop the
            // test here.
            ASSERT_EQ(stepped.files.size(), whole.files.size());
            for (std::size_t i = 0; i < whole.files.size(); ++i) {
                EXPECT_EQ(stepped.files[i].status, whole.files[i].status) << i;
                EXPECT_EQ(stepped.files[i].lines, whole.files[i].lines) << i;
                EXPECT_EQ(stepped.files[i].comment, whole.files[i].comment) << i;
            }
            EXPECT_EQ(stepped.missing, whole.missing) << c.chosen;
        }
    }
}

// The second step alone: a list made by hand, opened from the directory the
// resolver is fixed to, counted twice in a row into fresh results.
TEST_F(CountSteps, TheCountAloneTakesAListMadeByHand) {
    const std::string chosen = dir_.Join("p.dsp");
    for (int round = 0; round < 2; ++round) {
        CountResult result;
        // No listing step runs here, so the flags are put on the result by hand, before the
        // listing is built on it. The request below sets only the path, yet the total at the end
        // leaves the comments out.
        result.flags = kScanKnownOnly | kExcludeComments;
        PathResolver resolver;
        ASSERT_TRUE(resolver.Init(chosen.c_str()));
        Listing listing(result, &resolver);
        // Comes before the first AddFile and sets the C-style rule under which the files added
        // after it are counted.
        listing.BeginProject(kNoProject, "", CountMode::kCStyle);
        // The backslash must lead to sub/b.h on every system. The order of these calls is the
        // order of result.files, which the checks below read by index.
        ASSERT_TRUE(listing.AddFile("sub\\b.h"));
        ASSERT_TRUE(listing.AddFile("a.c"));
        ASSERT_TRUE(listing.AddFile("none.c"));
        CountRequest request;
        request.path = chosen.c_str();
        ASSERT_EQ(CountListedFiles(request, result, resolver), CountOutcome::kOk);
        ASSERT_EQ(result.files.size(), 3u);
        EXPECT_EQ(result.files[0].lines, 4u);
        EXPECT_EQ(result.files[0].comment, 2u);
        EXPECT_EQ(result.files[1].lines, 4u);
        EXPECT_EQ(result.files[1].comment, 1u);
        EXPECT_EQ(result.files[2].status, FileStatus::kMissing);
        EXPECT_EQ(result.fileCount, 3);
        EXPECT_EQ(result.totalBytes, 21 + 16);
        // b.h gives 2 lines and a.c gives 3, so 5 in all. The missing none.c adds no lines or
        // bytes, though it is one of the 3 files.
        EXPECT_EQ(result.totalLines, (4 - 2) + (4 - 1));
    }
}

}  // namespace
}  // namespace lm
