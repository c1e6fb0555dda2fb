// The line diff against a plain dynamic-programming LCS on random texts, the
// run figures on cases worked by hand, and the work bound's fallback.
#include "engine/diff/line_diff.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace lm {
namespace {

using Ids = std::vector<std::uint32_t>;

// The yardstick: slow, with a step for each pair of lines, but simple enough to check by eye. Only
// two rows are held, so memory grows with b alone.
std::size_t PlainLcs(const Ids& a, const Ids& b) {
    std::vector<std::size_t> row(b.size() + 1, 0), prev(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Equal lines extend the best of both prefixes without them; otherwise the better of
            // leaving out the last line of a or of b stands.
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1 : std::max(prev[j], row[j - 1]);
        }
        // After the swap prev is the row just filled, which is why the result is read from prev.
        // With an empty a the loop never runs and prev is still all zeros, giving 0.
        std::swap(row, prev);
    }
    return prev[b.size()];
}

// Runs under the diff's own work bound; the test of the bound calls DiffLineIdsWithin to set
// another.
LineDiffFigures Diff(const Ids& a, const Ids& b) {
    return DiffLineIds(a.data(), a.size(), b.data(), b.size());
}

// Every old line is unchanged, changed or deleted and every new one unchanged, changed or added,
// so a changed line counts on both sides. Two lines for one in {1, 2, 3} give 2 + 1 + 0 = 3 old
// and 2 + 1 + 1 = 4 new. This must hold even when the work bound cuts the diff short.
void ExpectAgreesWithSides(const LineDiffFigures& f, const Ids& a, const Ids& b) {
    EXPECT_EQ(f.unchanged + f.changed + f.deleted, a.size());
    EXPECT_EQ(f.unchanged + f.changed + f.added, b.size());
}

// The alphabet must be at least 1, as 0 would wrap the upper end of the range. A small one repeats
// ids often and so gives many ways to match.
Ids RandomIds(std::mt19937& rng, std::size_t n, std::uint32_t alphabet) {
    Ids ids(n);
    std::uniform_int_distribution<std::uint32_t> pick(0, alphabet - 1);
    for (auto& id : ids) id = pick(rng);
    return ids;
}

TEST(LineDiff, CommonLinesAreTheLongestCommonSubsequenceOnRandomTexts) {
    std::mt19937 rng(20261225);
    struct Shape {
        std::size_t n, m;
        std::uint32_t alphabet;
    };
    const Shape kShapes[] = {{0, 0, 2},     {0, 17, 3},     {23, 0, 3},   {1, 1, 2},
                             {50, 50, 2},   {120, 80, 3},   {80, 120, 4}, {300, 300, 2},
                             {300, 280, 8}, {250, 300, 40}, {400, 10, 5}};
    for (const Shape& s : kShapes) {
        for (int round = 0; round < 20; ++round) {
            Ids a = RandomIds(rng, s.n, s.alphabet);
            Ids b = RandomIds(rng, s.m, s.alphabet);
            LineDiffFigures f = Diff(a, b);
            SCOPED_TRACE(testing::Message() << s.n << "x" << s.m << " of " << s.alphabet);
            // The figure has to equal the longest common subsequence only while the bound is not
            // struck, so that is checked first.
            EXPECT_FALSE(f.capped);
            EXPECT_EQ(f.unchanged, PlainLcs(a, b));
            ExpectAgreesWithSides(f, a, b);
        }
    }
}

TEST(LineDiff, EditedCopiesKeepEveryUntouchedLine) {
    // A text of distinct lines with some lines replaced, inserted and
    // removed at random: the untouched lines are its longest common
    // subsequence with the copy.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        Ids a(2000);
        for (std::uint32_t i = 0; i < a.size(); ++i) a[i] = i;
        Ids b;
        // Above every id of a, which end at 1999, so a new line never matches an old one and kept
        // is exact.
        std::uint32_t fresh = 100000;
        std::size_t kept = 0;
        for (std::uint32_t id : a) {
            // Each of the three edits strikes about one line in 20; the other 17 in 20 go over
            // untouched.
            switch (rng() % 20) {
                case 0:  // replaced
                    b.push_back(fresh++);
                    break;
                case 1:  // removed
                    break;
                case 2:  // a line inserted before it
                    b.push_back(fresh++);
                    b.push_back(id);
                    ++kept;
                    break;
                default:
                    b.push_back(id);
                    ++kept;
            }
        }
        LineDiffFigures f = Diff(a, b);
        EXPECT_EQ(f.unchanged, kept);
        EXPECT_EQ(f.unchanged, PlainLcs(a, b));
        ExpectAgreesWithSides(f, a, b);
    }
}

struct RunCase {
    const char* name;
    Ids a, b;
    std::uint64_t added, changed, deleted, unchanged;
};

// A run is what lies between two kept lines. Its smaller side counts as changed and the rest as
// added or deleted: 2, 3 against 7, 8, 9 is 2 changed and 1 added. Runs are figured apart, so in
// the moved block 4, 5 is added before the kept lines and deleted after them, and none of it is
// changed.
TEST(LineDiff, RunsCountChangedAsTheSmallerSide) {
    const RunCase kCases[] = {
        {"same", {1, 2, 3}, {1, 2, 3}, 0, 0, 0, 3},
        {"both empty", {}, {}, 0, 0, 0, 0},
        {"all new", {}, {1, 2}, 2, 0, 0, 0},
        {"all gone", {1, 2}, {}, 0, 0, 2, 0},
        {"insertion at the start", {1, 2, 3}, {9, 8, 1, 2, 3}, 2, 0, 0, 3},
        {"insertion at the end", {1, 2, 3}, {1, 2, 3, 9}, 1, 0, 0, 3},
        {"one line replaced", {1, 2, 3}, {1, 9, 3}, 0, 1, 0, 2},
        {"two lines for one", {1, 2, 3}, {1, 8, 9, 3}, 1, 1, 0, 2},
        {"three lines for two", {1, 2, 3, 4}, {1, 7, 8, 9, 4}, 1, 2, 0, 2},
        {"one line for three", {1, 2, 3, 4, 5}, {1, 9, 5}, 0, 1, 2, 2},
        {"two runs", {1, 2, 3, 4, 5}, {1, 9, 3, 8, 7, 5}, 1, 2, 0, 3},
        // A block of three moved past a block of two: the two lines move.
        {"moved block", {1, 2, 3, 4, 5}, {4, 5, 1, 2, 3}, 2, 0, 2, 3},
        {"nothing in common", {1, 2, 3}, {4, 5}, 0, 2, 1, 0},
        {"repeated lines", {1, 1, 1, 1}, {1, 1}, 0, 0, 2, 2},
    };
    for (const RunCase& c : kCases) {
        SCOPED_TRACE(c.name);
        LineDiffFigures f = Diff(c.a, c.b);
        EXPECT_EQ(f.added, c.added);
        EXPECT_EQ(f.changed, c.changed);
        EXPECT_EQ(f.deleted, c.deleted);
        EXPECT_EQ(f.unchanged, c.unchanged);
    }
}

// The sides share no id, so nothing is kept and 200 000 old lines stand against 200 000 new ones
// in a single run. The result must come out exact, without striking the work bound.
TEST(LineDiff, LargeTextsThatDifferEverywhereAreOneRun) {
    Ids a(200000), b(200000);
    for (std::uint32_t i = 0; i < a.size(); ++i) {
        a[i] = i;
        b[i] = 200000 + i;
    }
    LineDiffFigures f = Diff(a, b);
    EXPECT_EQ(f.changed, 200000u);
    EXPECT_EQ(f.added + f.deleted + f.unchanged, 0u);
    EXPECT_FALSE(f.capped);
}

TEST(LineDiff, LargeTextsWithScatteredEditsAreMinimal) {
    // 200 000 distinct lines, every 97th replaced and every 89th dropped.
    Ids a(200000), b;
    std::uint64_t replaced = 0, dropped = 0;
    for (std::uint32_t i = 0; i < a.size(); ++i) {
        a[i] = i;
        // Tested first, so a line that meets both conditions is replaced and not dropped. Where a
        // replaced and a dropped line are neighbours, their run has two old lines and one new,
        // which still gives 1 changed and 1 deleted.
        if (i % 97 == 5) {
            b.push_back(1000000 + i);
            ++replaced;
        } else if (i % 89 == 3) {
            ++dropped;
        } else {
            b.push_back(i);
        }
    }
    LineDiffFigures f = Diff(a, b);
    EXPECT_FALSE(f.capped);
    EXPECT_EQ(f.changed, replaced);
    EXPECT_EQ(f.deleted, dropped);
    EXPECT_EQ(f.added, 0u);
    EXPECT_EQ(f.unchanged, a.size() - replaced - dropped);
}

TEST(LineDiff, TheWorkBoundKeepsTheFiguresWhole) {
    std::mt19937 rng(11);
    for (std::uint64_t limit : {0ull, 10ull, 1000ull, 100000ull}) {
        for (int round = 0; round < 10; ++round) {
            Ids a = RandomIds(rng, 400, 3);
            Ids b = RandomIds(rng, 350, 3);
            LineDiffFigures f = DiffLineIdsWithin(a.data(), a.size(), b.data(), b.size(), limit);
            SCOPED_TRACE(limit);
            ExpectAgreesWithSides(f, a, b);
            // A capped diff may miss common lines but cannot invent them, so the true length is a
            // ceiling.
            EXPECT_LE(f.unchanged, PlainLcs(a, b));
            // Limits of 0 and 10 must run out on texts of this size; for the larger limits either
            // outcome is accepted.
            if (limit < 1000) {
                EXPECT_TRUE(f.capped);
            }
        }
    }
    // Texts of a small alphabet, far larger than a minimal diff can be
    // afforded for, still end with whole figures, and the heuristic splits
    // keep most of what a longest common subsequence keeps: for random texts
    // of four lines' kinds about 0.65 of their length, of two about 0.81.
    const struct {
        std::uint32_t alphabet;
        // The least share of the 200 000 lines to be kept, set a little under the expected one:
        // 120 000 lines for four kinds, 150 000 for two. PlainLcs would need 40 000 000 000 steps
        // here, so a floor takes its place.
        double kept;
    } kLarge[] = {{4, 0.6}, {2, 0.75}};
    for (const auto& large : kLarge) {
        Ids a = RandomIds(rng, 200000, large.alphabet);
        Ids b = RandomIds(rng, 200000, large.alphabet);
        LineDiffFigures f = Diff(a, b);
        ExpectAgreesWithSides(f, a, b);
        EXPECT_TRUE(f.capped);
        EXPECT_GE(static_cast<double>(f.unchanged), large.kept * 200000) << large.alphabet;
    }
}

// With six ids over 5000 lines many subsequences tie for longest, and each may cut the runs
// differently. All four figures are compared, since added and changed could shift while unchanged
// stays the same.
TEST(LineDiff, SameInputsSameFigures) {
    std::mt19937 rng(3);
    Ids a = RandomIds(rng, 5000, 6);
    Ids b = RandomIds(rng, 5000, 6);
    LineDiffFigures first = Diff(a, b);
    LineDiffFigures second = Diff(a, b);
    EXPECT_EQ(first.added, second.added);
    EXPECT_EQ(first.changed, second.changed);
    EXPECT_EQ(first.deleted, second.deleted);
    EXPECT_EQ(first.unchanged, second.unchanged);
}

}  // namespace
}  // namespace lm
