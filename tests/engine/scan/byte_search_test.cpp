// Every search variant compiled into this build, against a plain count, on
// texts dense enough to fill every lane of every batch.
#include "engine/scan/byte_search.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/common/test_texts.h"

namespace lm {
namespace {

std::size_t PlainCount(const char* p, std::size_t n, char b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++i) count += p[i] == b;
    return count;
}

std::size_t PlainCount(const std::string& s, char b) {
    return PlainCount(s.data(), s.size(), b);
}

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
    const std::size_t all = PlainCount(s, b);
    for (std::size_t offset = 0; offset < 16 && offset < s.size(); ++offset) {
        std::size_t want = all - PlainCount(s.data(), offset, b);
        ASSERT_EQ(v.countByte(s.data() + offset, s.size() - offset, b), want)
            << v.name << ", " << what << ", offset " << offset << ", " << s.size() << " bytes";
    }
    for (std::size_t cut = 1; cut < 70 && cut < s.size(); cut += 7) {
        std::size_t n = s.size() - cut;
        std::size_t want = all - PlainCount(s.data() + n, cut, b);
        ASSERT_EQ(v.countByte(s.data(), n, b), want)
            << v.name << ", " << what << ", " << n << " bytes";
    }
}

TEST(CountByte, EveryVariantIsCompiledAndTheChosenOneRunsHere) {
    SearchVariantList list = CompiledSearchVariants();
    ASSERT_GE(list.count, 1u);
    EXPECT_STREQ(list.first[0]->name, "portable");
#if defined(__i386__) || defined(__x86_64__)
    bool hasSse2 = false;
    bool hasAvx2 = false;
    for (const SearchVariant* v : list) {
        hasSse2 = hasSse2 || v == &kSse2Search;
        hasAvx2 = hasAvx2 || v == &kAvx2Search;
    }
    EXPECT_TRUE(hasSse2);
    EXPECT_TRUE(hasAvx2);
#endif
    EXPECT_TRUE(RunsHere(ChosenSearch().isa));
}

// Lines of every width from 1 to 70 bytes: at width 1 every byte is a line
// feed, so each lane of a vector sum takes a match every round.
TEST(CountByte, FixedWidthLinesOfEveryWidth) {
    for (bool crlf : {false, true}) {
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
    const char alphabet[] = {'\n', '\r', 'x', ' ', '\0', '\xFF', '\x8A'};
    const std::size_t sizes[] = {8 << 10, 8 << 10 | 37, 100000, 1 << 20, (5 << 20) + 3};
    std::uint32_t seed = 7;
    for (std::size_t size : sizes) {
        // From half the bytes line feeds down to one in seven.
        for (std::size_t letters : {2u, 4u, 7u}) {
            std::string text = test::RandomText(seed++, size, alphabet, letters);
            for (const SearchVariant* v : RunnableVariants()) {
                for (char b : {'\n', '\r', '\xFF'}) {
                    ASSERT_EQ(v->countByte(text.data(), text.size(), b), PlainCount(text, b))
                        << v->name << ", " << size << " bytes, seed " << seed - 1;
                }
            }
        }
    }
}

// LM_SEARCH set to value (or removed, value null) for the guard's life; the
// earlier value comes back after.
class PinnedSearch {
  public:
    explicit PinnedSearch(const char* value) {
        if (const char* old = std::getenv(kName)) earlier_ = old;
        Set(value);
    }
    ~PinnedSearch() { Set(earlier_ ? earlier_->c_str() : nullptr); }
    PinnedSearch(const PinnedSearch&) = delete;
    PinnedSearch& operator=(const PinnedSearch&) = delete;

  private:
    static constexpr const char* kName = "LM_SEARCH";
    static void Set(const char* value) {
#ifdef _WIN32
        _putenv_s(kName, value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(kName, value, 1);
        } else {
            unsetenv(kName);
        }
#endif
    }
    std::optional<std::string> earlier_;
};

// The processor's own choice: the last compiled variant it runs.
const SearchVariant& FastestRunnable() {
    const SearchVariant* fastest = nullptr;
    for (const SearchVariant* v : CompiledSearchVariants()) {
        if (RunsHere(v->isa)) fastest = v;
    }
    return *fastest;
}

// A variant's name pins it where the processor runs it; any other value,
// and a variant the processor lacks, leaves the processor's choice.
TEST(ChooseSearch, LmSearchPinsAVariantTheProcessorRuns) {
    const SearchVariant& fastest = FastestRunnable();
    ASSERT_TRUE(RunsHere(fastest.isa));
#if defined(__i386__) || defined(__x86_64__)
    // With SSE2 there, a fallback to the portable variant would be a fault.
    if (RunsHere(Isa::kSse2)) {
        ASSERT_NE(&fastest, &kPortableSearch);
    }
#endif
    std::vector<std::pair<const char*, const SearchVariant*>> cases = {
        {"portable", &kPortableSearch},
        {"bogus", &fastest},
        {"", &fastest},
        {"SSE2", &fastest},
        {"avx", &fastest},
        {"avx2 ", &fastest},
        {"avx512", &fastest},
        {"portable2", &fastest},
    };
    for (const SearchVariant* v : CompiledSearchVariants()) {
        cases.emplace_back(v->name, RunsHere(v->isa) ? v : &fastest);
    }
    for (const auto& [value, want] : cases) {
        EXPECT_EQ(&ChooseSearch(value), want) << "\"" << value << "\"";
        PinnedSearch pin(value);
        EXPECT_EQ(&SearchForEnvironment(), want) << "LM_SEARCH=\"" << value << "\"";
    }
    EXPECT_EQ(&ChooseSearch(nullptr), &fastest);
    {
        PinnedSearch unset(nullptr);
        EXPECT_EQ(&SearchForEnvironment(), &fastest);
    }
    // Pinned one after another, each pin is read afresh.
    for (const char* value : {"portable", "bogus", "portable"}) {
        PinnedSearch pin(value);
        EXPECT_EQ(&SearchForEnvironment(),
                  std::string(value) == "portable" ? &kPortableSearch : &fastest)
            << value;
    }
}

std::size_t PlainUnitCount(const std::string& bytes, char16_t unit, bool bigEndian) {
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        auto first = static_cast<unsigned char>(bytes[i]);
        auto second = static_cast<unsigned char>(bytes[i + 1]);
        n += (bigEndian ? first << 8 | second : second << 8 | first) == unit;
    }
    return n;
}

std::uint16_t InMemory(char16_t unit, bool bigEndian) {
    return bigEndian ? static_cast<std::uint16_t>((unit & 0xFF) << 8 | unit >> 8) : unit;
}

// The 16-bit count, on UTF-16 texts as dense as the byte tests' texts.
TEST(CountUnit16, DenseAndRandomTextsInBothByteOrders) {
    std::vector<std::string> texts = {std::string(1 << 20, '\n'), test::Repeat("\r\n", 1 << 18),
                                      test::Repeat("int a = b + c;\r\n", 1024)};
    for (std::size_t width = 1; width <= 70; width += 3) {
        texts.push_back(test::FixedWidthLines(width, width % 2 == 0, 40 << 10));
    }
    for (bool bigEndian : {false, true}) {
        std::vector<std::string> wide;
        for (const std::string& t : texts) wide.push_back(test::WidenBytes(t, bigEndian));
        // Units whose bytes hold 0x0A but are no line feed, and line feeds.
        const char16_t alphabet[] = {u'\n', u'\u0A0A', u'\u4E0A', u'\u0A4E', u'x', u'\r'};
        std::uint32_t seed = 5;
        for (std::size_t size :
             {std::size_t{8 << 10}, std::size_t{1 << 20}, std::size_t{3 << 20}}) {
            for (std::size_t letters : {1u, 3u, 6u}) {
                std::mt19937 rng(seed++);
                std::u16string units(size, u'x');
                for (char16_t& u : units) u = alphabet[rng() % letters];
                wide.push_back(test::Utf16Bytes(units, bigEndian));
            }
        }
        for (const std::string& t : wide) {
            for (char16_t unit : {u'\n', u'\r', u'\u0A0A'}) {
                const std::size_t all = PlainUnitCount(t, unit, bigEndian);
                // Starts of the vector loads 0 to 15 units in.
                for (std::size_t skip = 0; skip < 16; skip += 5) {
                    const std::size_t want =
                        all - PlainUnitCount(t.substr(0, 2 * skip), unit, bigEndian);
                    for (const SearchVariant* v : RunnableVariants()) {
                        ASSERT_EQ(v->countUnit16(t.data() + 2 * skip, t.size() / 2 - skip,
                                                 InMemory(unit, bigEndian)),
                                  want)
                            << v->name << ", " << t.size() << " bytes, unit " << int(unit)
                            << (bigEndian ? " BE" : " LE");
                    }
                }
            }
        }
    }
}

void ExpectMasksEqual(const BlockMasks& got, const BlockMasks& want, const char* what) {
    EXPECT_EQ(got.lineFeed, want.lineFeed) << what;
    EXPECT_EQ(got.blank, want.blank) << what;
    EXPECT_EQ(got.rule, want.rule) << what;
    EXPECT_EQ(got.lineOpen, want.lineOpen) << what;
    EXPECT_EQ(got.blockOpen, want.blockOpen) << what;
    EXPECT_EQ(got.blockClose, want.blockClose) << what;
}

// Several blocks at once, in every unit kind and for every rule's byte,
// against the unit-by-unit scan; the unit after the last block takes part
// (a "//" or a CR LF across the end).
TEST(ScanBlocks, EveryVariantAgreesWithTheUnitScan) {
    const char16_t alphabet[] = {u'\n',     u'\r',     u' ',      u'\t',     u'/',
                                 u'*',      u';',      u'\'',     u'x',      u'\0',
                                 u'\u0A0A', u'\u4E0A', u'\u0A4E', u'\u2F00', u'\u00FF',
                                 u'\u8000', u'\uFF0A', u'\u200A', u'\u092F', u'\u2A2F'};
    const char rules[] = {'*', ';', '\''};
    const TextUnits kinds[] = {TextUnits::kBytes, TextUnits::kUtf16Le, TextUnits::kUtf16Be};
    std::mt19937 rng(31);
    for (int round = 0; round < 1500; ++round) {
        std::size_t letters = 2 + round % (sizeof alphabet / sizeof alphabet[0] - 1);
        std::size_t blocks = 1 + round % 5;
        std::u16string units(kBlockUnits * blocks + 1, u'x');
        for (char16_t& u : units) u = alphabet[rng() % letters];
        for (TextUnits kind : kinds) {
            std::string bytes;
            if (kind == TextUnits::kBytes) {
                for (char16_t u : units) bytes += static_cast<char>(u & 0xFF);
            } else {
                bytes = test::Utf16Bytes(units, kind == TextUnits::kUtf16Be);
            }
            for (char rule : rules) {
                std::vector<BlockMasks> want(blocks);
                for (std::size_t b = 0; b < blocks; ++b) {
                    ScanUnits(bytes.data() + b * kBlockUnits * UnitSize(kind), kBlockUnits,
                              kBlockUnits + 1, kind, rule, &want[b]);
                }
                for (const SearchVariant* v : RunnableVariants()) {
                    std::vector<BlockMasks> got(blocks);
                    v->scanBlocks(bytes.data(), blocks, kind, rule, got.data());
                    for (std::size_t b = 0; b < blocks; ++b) {
                        std::string what = std::string(v->name) + ", kind " +
                                           std::to_string(int(kind)) + ", rule " + rule +
                                           ", block " + std::to_string(b);
                        ExpectMasksEqual(got[b], want[b], what.c_str());
                    }
                }
            }
        }
        if (HasFailure()) return;
    }
}

// The unit-by-unit scan itself: units that hold a rule's byte in the other
// half, the unit after the block, and the end of what may be read.
TEST(ScanUnits, ReadsUnitsInTheirByteOrder) {
    const struct {
        std::u16string units;
        std::size_t n;  // the block; the rest of units is there to read
        std::uint64_t lineFeed;
        std::uint64_t blank;
        std::uint64_t star;
        std::uint64_t lineOpen;
        std::uint64_t blockOpen;
        std::uint64_t blockClose;
    } cases[] = {
        {u"\n", 1, 1, 0, 0, 0, 0, 0},
        {u"\u0A00\u000A\u0A0A", 3, 2, 0, 0, 0, 0, 0},
        {u"\u4E0A\n", 2, 2, 0, 0, 0, 0, 0},
        {u" \t\u2000\u0920", 4, 0, 3, 0, 0, 0, 0},
        {u"\r\n\r\u0A00\r", 5, 2, 1, 0, 0, 0, 0},  // only the CR of a CR LF is blank
        {u"\r\n", 1, 0, 1, 0, 0, 0, 0},            // ... the LF after the block too
        {u"\r", 1, 0, 0, 0, 0, 0, 0},              // nothing after the text
        {u"//\u2F2F/\u002A*/\u2A2F", 7, 0, 0, 0x30, 1, 0x08, 0x20},
        {u"/*/", 2, 0, 0, 2, 0, 1, 2},  // "*/" from the unit after the block
        {u"/*", 1, 0, 0, 0, 0, 1, 0},
        {u"/", 1, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            std::string bytes = test::Utf16Bytes(c.units, bigEndian);
            BlockMasks m;
            ScanUnits(bytes.data(), c.n, c.units.size(),
                      bigEndian ? TextUnits::kUtf16Be : TextUnits::kUtf16Le, '*', &m);
            std::string what = std::to_string(&c - cases) + (bigEndian ? " BE" : " LE");
            EXPECT_EQ(m.lineFeed, c.lineFeed) << what;
            EXPECT_EQ(m.blank, c.blank) << what;
            EXPECT_EQ(m.rule, c.star) << what;
            EXPECT_EQ(m.lineOpen, c.lineOpen) << what;
            EXPECT_EQ(m.blockOpen, c.blockOpen) << what;
            EXPECT_EQ(m.blockClose, c.blockClose) << what;
        }
    }
    // The leading rules' masks have no tokens.
    BlockMasks m;
    ScanUnits("; //", 4, 4, TextUnits::kBytes, ';', &m);
    EXPECT_EQ(m.rule, 1u);
    EXPECT_EQ(m.blank, 2u);
    EXPECT_EQ(m.lineOpen, 0u);
}

}  // namespace
}  // namespace lm
