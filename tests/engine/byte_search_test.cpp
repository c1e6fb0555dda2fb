// Every search variant compiled into this build, against a plain count, on
// texts dense enough to fill every lane of every batch.
#include "engine/byte_search.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/common/test_texts.h"

namespace lm {
namespace {

// Adds the comparison itself, which is 0 or 1. The length comes from n and not from a terminator,
// so '\0' bytes inside the text are stepped over like the others, and comparing char with char
// lets '\xFF' match whether char is signed or not.
std::size_t PlainCount(const char* p, std::size_t n, char b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += p[i] == b;
    return count;
}

std::size_t PlainCount(const std::string& s, char b) {
    return PlainCount(s.data(), s.size(), b);
}

// A variant that was compiled in may still use instructions this processor lacks, and calling it
// would stop the whole test program. The list therefore keeps the variants RunsHere accepts.
std::vector<const SearchVariant*> RunnableVariants() {
    std::vector<const SearchVariant*> all;
    for (const SearchVariant* v : CompiledSearchVariants()) {
        if (RunsHere(v->isa)) all.push_back(v);
    }
    return all;
}

// The variant's count of b in s, from each start offset 0..15 (every
// alignment of the vector loads) and with the last bytes cut (every tail).
void ExpectCountsOf(const SearchVariant& v, const std::string& s, char b, const char* what) {
    // The whole text is counted once and each expected figure subtracts only the piece left out,
    // which spares a full byte scan per round. For "\n\nx" at offset 1 that is 2 - 1 = 1.
    const std::size_t all = PlainCount(s, b);
    for (std::size_t offset = 0; offset < 16 && offset < s.size(); ++offset) {
        std::size_t want = all - PlainCount(s.data(), offset, b);
        ASSERT_EQ(v.countByte(s.data() + offset, s.size() - offset, b), want)
            << v.name << ", " << what << ", offset " << offset << ", " << s.size() << " bytes";
    }
    // The cuts are 1, 8, 15 and so on up to 64. Modulo 16 these ten values all differ, so the end
    // falls at ten different places within a 16-byte load.
    for (std::size_t cut = 1; cut < 70 && cut < s.size(); cut += 7) {
        std::size_t n = s.size() - cut;
        std::size_t want = all - PlainCount(s.data() + n, cut, b);
        ASSERT_EQ(v.countByte(s.data(), n, b), want)
            << v.name << ", " << what << ", " << n << " bytes";
    }
}

TEST(CountByte, EveryVariantIsCompiledAndTheChosenOneRunsHere) {
    SearchVariantList list = CompiledSearchVariants();
    // Stops the test on an empty list, because the next line reads its first entry.
    ASSERT_GE(list.count, 1u);
    EXPECT_STREQ(list.first[0]->name, "portable");
#if defined(__i386__) || defined(__x86_64__)
    bool hasSse2 = false;
    for (const SearchVariant* v : list) hasSse2 = hasSse2 || v == &kSse2Search;
    EXPECT_TRUE(hasSse2);
#endif
    EXPECT_TRUE(RunsHere(ChosenSearch().isa));
}

// Lines of every width from 1 to 70 bytes: at width 1 every byte is a line
// feed, so each lane of a vector sum takes a match every round.
TEST(CountByte, FixedWidthLinesOfEveryWidth) {
    for (bool crlf : {false, true}) {
        // A CR LF line needs two bytes for its ending alone, so those widths start at 2.
        for (std::size_t width = crlf ? 2 : 1; width <= 70; ++width) {
            std::string text = test::FixedWidthLines(width, crlf, 96 << 10);
            std::string what = std::to_string(width) + (crlf ? " CR LF" : " LF");
            for (const SearchVariant* v : RunnableVariants()) {
                ExpectCountsOf(*v, text, '\n', what.c_str());
                if (crlf) ExpectCountsOf(*v, text, '\r', what.c_str());
            }
            ASSERT_EQ(CountByte(text.data(), text.size(), '\n'), PlainCount(text, '\n')) << what;
        }
    }
}

TEST(CountByte, MegabytesOfBlankLines) {
    // The figures are known from how each text is built, so they hold without PlainCount: 1 << 19
    // pairs of "\r\n" make 1 MiB with 524288 line feeds. The text of 'x' alone would show a match
    // counted where there is none.
    const struct {
        std::string text;
        std::size_t lineFeeds;
    } cases[] = {
        {std::string(1 << 20, '\n'), 1 << 20},     {test::Repeat("\r\n", 1 << 19), 1 << 19},
        {std::string(8192, '\n'), 8192},           {test::Repeat("int a = b + c;\r\n", 1024), 1024},
        {test::Repeat("\t0xFF,\r\n", 4096), 4096}, {std::string(3 << 20, 'x'), 0},
    };
    for (const auto& c : cases) {
        for (const SearchVariant* v : RunnableVariants()) {
            EXPECT_EQ(v->countByte(c.text.data(), c.text.size(), '\n'), c.lineFeeds)
                << v->name << ", " << c.text.size() << " bytes";
            ExpectCountsOf(*v, c.text, '\n', "blank lines");
        }
        EXPECT_EQ(CountByte(c.text.data(), c.text.size(), '\n'), c.lineFeeds);
    }
}

TEST(CountByte, RandomTextsUpToSeveralMegabytes) {
    // '\x8A' is '\n' with the top bit set, so a comparison that loses that bit counts too many.
    // The order matters: the smaller letter counts draw on the front of the array, where the line
    // feed stands.
    const char alphabet[] = {'\n', '\r', 'x', ' ', '\0', '\xFF', '\x8A'};
    // The shift binds before the or, so the second size is 8192 + 37 = 8229. Like (5 << 20) + 3,
    // it leaves an odd tail after the last full vector.
    const std::size_t sizes[] = {8 << 10, 8 << 10 | 37, 100000, 1 << 20, (5 << 20) + 3};
    std::uint32_t seed = 7;
    for (std::size_t size : sizes) {
        // From half the bytes line feeds down to one in seven.
        for (std::size_t letters : {2u, 4u, 7u}) {
            std::string text = test::RandomText(seed++, size, alphabet, letters);
            for (const SearchVariant* v : RunnableVariants()) {
                for (char b : {'\n', '\r', '\xFF'}) {
                    // The seed was already advanced when the text was made, so seed - 1 is the one
                    // that rebuilds a failing text.
                    ASSERT_EQ(v->countByte(text.data(), text.size(), b), PlainCount(text, b))
                        << v->name << ", " << size << " bytes, seed " << seed - 1;
                }
            }
        }
    }
}

TEST(ScanBlock, EveryVariantAgreesWithTheByteScan) {
    // '\x8A' and '\xAF' are '\n' and '/' with the top bit set and must not show up in either mask.
    const char alphabet[] = {'\n', '\r', ' ', '\t', '/', '*', 'x', '\0', '\x8A', '\xAF'};
    std::mt19937 rng(31);
    for (int round = 0; round < 2000; ++round) {
        // The array holds 10 letters, so this runs from 2 + 0 to 2 + 8 = 10, and blocks range from
        // two letters to the full set.
        std::size_t letters = 2 + round % (sizeof alphabet - 1);
        std::string block = test::RandomText(rng(), 64, alphabet, letters);
        BlockMasks want;
        ScanBlockBytes(block.data(), 64, &want);
        for (const SearchVariant* v : RunnableVariants()) {
            BlockMasks got;
            v->scanBlock(block.data(), &got);
            ASSERT_EQ(got.lineFeed, want.lineFeed) << v->name;
            ASSERT_EQ(got.carriageReturn, want.carriageReturn) << v->name;
            ASSERT_EQ(got.blank, want.blank) << v->name;
            ASSERT_EQ(got.slash, want.slash) << v->name;
            ASSERT_EQ(got.star, want.star) << v->name;
        }
    }
}

}  // namespace
}  // namespace lm
