// The streamed lines of a diff are the whole text's lines: on random texts
// of several MiB, dense lines of every width, every encoding, and lines that
// pieces of any size cut anywhere (a CR LF, a character, a comment token
// across two pieces), the ids of LineStream have the equalities that
// ReadFileLines and LineIds give the same two files.
#include "engine/diff/line_stream.h"

#include <gtest/gtest.h>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/diff/diff_lines.h"
#include "engine/diff/line_diff.h"
#include "support/utf8.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

// Ids renumbered from 0 in the order first seen over both sequences: two
// pairs of sequences with the same equalities renumber alike.
void Renumber(std::vector<std::uint32_t>& a, std::vector<std::uint32_t>& b) {
    std::unordered_map<std::uint32_t, std::uint32_t> seen;
    for (std::vector<std::uint32_t>* v : {&a, &b}) {
        for (std::uint32_t& id : *v) {
            auto next = static_cast<std::uint32_t>(seen.size());
            id = seen.emplace(id, next).first->second;
        }
    }
}

// The plain reference: both texts whole, their lines interned by text.
void WholeIds(const std::string& a, const std::string& b, const LineRules& rules,
              std::vector<std::uint32_t>& ia, std::vector<std::uint32_t>& ib) {
    FileLines la, lb;
    ReadFileLines(a.data(), a.size(), rules, la);
    ReadFileLines(b.data(), b.size(), rules, lb);
    LineIds ids;
    ids.Add(la, ia);
    ids.Add(lb, ib);
}

// A text as ReadPieces gives it: pieces of `piece` bytes, then a shorter
// (maybe empty) last one.
void Stream(LineStream& stream, const std::string& text, std::size_t piece) {
    std::size_t at = 0;
    while (text.size() - at >= piece) {
        stream.Feed(text.data() + at, piece);
        at += piece;
    }
    stream.Finish(text.data() + at, text.size() - at);
}

void StreamedIds(const std::string& a, const std::string& b, const LineRules& rules,
                 std::size_t piece, std::vector<std::uint32_t>& ia,
                 std::vector<std::uint32_t>& ib) {
    LineHashTable table;
    LineStream stream;
    stream.Start(rules, table, ia);
    Stream(stream, a, piece);
    stream.Start(rules, table, ib);
    Stream(stream, b, piece);
}

const CountMode kModes[] = {CountMode::kCStyle, CountMode::kSemicolon, CountMode::kApostrophe,
                            CountMode::kNone};

// Rules as bits: 1 comments left out, 2 blank lines left out, 4 blanks
// ignored. Every rule for the small texts; for the large ones, each bit on
// its own and together under the C rule, and the leading rules' classes.
struct RuleSet {
    CountMode mode;
    int bits;
};
std::vector<RuleSet> EveryRule() {
    std::vector<RuleSet> all;
    for (CountMode mode : kModes) {
        for (int r = 0; r < 8; ++r) all.push_back(RuleSet{mode, r});
    }
    return all;
}
const std::vector<RuleSet> kLargeRules = {
    {CountMode::kCStyle, 0}, {CountMode::kCStyle, 3},    {CountMode::kCStyle, 4},
    {CountMode::kCStyle, 7}, {CountMode::kSemicolon, 1}, {CountMode::kApostrophe, 3},
    {CountMode::kNone, 6},
};

// Each rule, each piece size: the streamed ids equal the reference's.
void ExpectSameLines(const std::string& a, const std::string& b,
                     std::initializer_list<std::size_t> pieces, const std::string& what,
                     const std::vector<RuleSet>& rulesToTry = EveryRule()) {
    for (const RuleSet& set : rulesToTry) {
        {
            const CountMode mode = set.mode;
            const int r = set.bits;
            LineRules rules;
            rules.mode = mode;
            rules.dropComments = (r & 1) != 0;
            rules.dropBlank = (r & 2) != 0;
            rules.ignoreBlanks = (r & 4) != 0;
            std::vector<std::uint32_t> wa, wb;
            WholeIds(a, b, rules, wa, wb);
            for (std::size_t piece : pieces) {
                std::vector<std::uint32_t> sa, sb;
                StreamedIds(a, b, rules, piece, sa, sb);
                Renumber(sa, sb);
                const std::string where =
                    what + ", mode " + std::to_string(static_cast<int>(mode)) + ", rules " +
                    std::to_string(r) + ", pieces of " + std::to_string(piece);
                ASSERT_EQ(sa.size(), wa.size()) << where;
                ASSERT_EQ(sb.size(), wb.size()) << where;
                EXPECT_TRUE(sa == wa) << where;
                EXPECT_TRUE(sb == wb) << where;
            }
        }
    }
}

// The same text in the other encodings a file may be saved in.
std::string Wide(const std::string& bytes, bool big) {
    return (big ? "\xFE\xFF" : "\xFF\xFE") + test::WidenBytes(bytes, big);
}

TEST(LineStream, SmallCasesCutEverywhere) {
    // 表 is 95 5C in code page 932, E8 A1 A8 in UTF-8.
    const struct {
        const char* what;
        std::string a, b;
    } kCases[] = {
        {"CR LF against LF", "int a;\r\nint b;\r\n", "int a;\nint b;\n"},
        {"a lone CR, a CR at the end", "a\rb\r\n\r", "a\rb\n\r\r"},
        {"comment tokens", "/* a\n*/ b /\n// c\n/\n*/", "/\n* a */\n//\n/*/ x\n"},
        {"blanks", " \t\n\t \r\n  x  \n", "\n\n x\n"},
        {"comment characters", "; a\n ' b\n;\n'", "';\n  ;x\n"},
        {"code page 932 against UTF-8", "// \x95\x5C\r\nx = \"\x83\x5C\";\r\n",
         "// \xE8\xA1\xA8\nx = \"\xE3\x82\xBD\";\n"},
        {"UTF-8 that turns invalid on its last line", "\xE8\xA1\xA8\n\xE8\xA1\xA8\n\x95\x5C",
         "\xE8\xA1\xA8\n\x95\x5C\n\x95"},
        {"a character cut short by its line's end", "\xE8\xA1\n\xE8\xA1\xA8", "\xE8\xA1\xA8\n"},
        {"marks", "\xEF\xBB\xBF// a\n\xE8\xA1\xA8",
         std::string("\xFF\xFE/\0/\0 \0a\0\n\0\x0A\x4E", 14)},
        {"UTF-16 big-endian, an odd last byte", std::string("\xFE\xFF\0/\0*\0\n\0a\x4E", 11),
         std::string("\xFF\xFE/\0*\0\n\0a\0\x4E", 11)},
        {"surrogates", std::string("\xFF\xFE\x3D\xD8\x00\xDE\n\0\x00\xDE\x3D\xD8", 12),
         std::string("\xFF\xFE\x3D\xD8\x00\xDE\n\0\x3D\xD8", 10)},
        {"empty", "", ""},
        {"one line feed", "\n", ""},
    };
    for (const auto& c : kCases) {
        ExpectSameLines(c.a, c.b, {4, 6, 8, 10, 12, 14, 64, 1 << 20}, c.what);
        ExpectSameLines(Wide(c.a, false), Wide(c.b, true), {4, 6, 8, 16, 1 << 20},
                        std::string(c.what) + ", widened");
    }
}

TEST(LineStream, RandomTextsOfSeveralMiB) {
    const std::string kAlphabets[] = {
        std::string("/*\n \t'*;a\r", 10),
        std::string("ab\n\r\n  \t", 8),
        std::string("/\n\r*\x95\x5C\x82\xA0 ", 10),  // code page 932 (and no UTF-8)
        std::string(";'\n \t\xFF\x0A", 7),
    };
    std::uint32_t seed = 7;
    for (const std::string& alphabet : kAlphabets) {
        std::string a = test::RandomText(seed++, 2 << 20, alphabet.data(), alphabet.size());
        std::string b = a;
        // Edits that keep most lines and change some.
        for (std::size_t at = 1000; at + 10 < b.size(); at += 9973) b[at] = alphabet[at % 5];
        ExpectSameLines(a, b, {4094, 1 << 20}, "alphabet " + std::to_string(seed), kLargeRules);
        std::string small = a.substr(0, 24 * 1024);
        std::string smallEdited = b.substr(3, 24 * 1024);
        ExpectSameLines(small, smallEdited, {4, 6, 10, 30}, "small " + std::to_string(seed));
        ExpectSameLines(Wide(small, false), Wide(smallEdited, true), {4, 6, 4096},
                        "widened " + std::to_string(seed));
    }
}

TEST(LineStream, ValidUtf8ThatTurnsLate) {
    // Lines of valid UTF-8 (表, ソ, and text) over several MiB: read as
    // UTF-8, unless one byte near the end makes the file code page 932.
    const std::string kWords[] = {"\xE8\xA1\xA8", "\xE3\x82\xBD", "a", " ", "/", "*", "\n", "\r\n"};
    std::string text;
    std::uint32_t state = 12345;
    while (text.size() < (2u << 20)) {
        state = state * 1103515245u + 12345u;
        text += kWords[(state >> 16) % 8];
    }
    std::string late = text;
    late.insert(late.size() - 100, "\x95\x5C");
    std::string mixed = text;
    mixed.replace(text.size() / 2, 3, "\x95\x5C\n");
    ASSERT_TRUE(IsValidUtf8(text));
    ASSERT_FALSE(IsValidUtf8(late));
    ExpectSameLines(text, late, {4096, 1 << 20}, "valid against late", kLargeRules);
    ExpectSameLines(late, mixed, {1 << 20}, "late against mixed", kLargeRules);
}

TEST(LineStream, DenseLinesOfEveryWidth) {
    // Every width on 128 KiB, two on 3 MiB.
    std::vector<std::pair<std::size_t, std::size_t>> texts;
    for (std::size_t w = 1; w <= 40; ++w) texts.emplace_back(w, 128 * 1024);
    for (std::size_t w : {63, 64, 65, 127, 128, 129, 4095, 4096, 4097})
        texts.emplace_back(w, 128 * 1024);
    for (std::size_t w : {7, 64}) texts.emplace_back(w, 3 << 20);
    for (const auto& t : texts) {
        const std::size_t w = t.first;
        for (bool crlf : {false, true}) {
            if (crlf && w < 2) continue;
            std::string a = test::FixedWidthLines(w, crlf, t.second);
            std::string b = test::FixedWidthLines(w, !crlf && w >= 2, t.second);
            b.insert(b.size() / 3, "int z;\n");
            ExpectSameLines(a, b, {4094, 1 << 20},
                            "width " + std::to_string(w) + (crlf ? " CR LF" : " LF"), kLargeRules);
        }
    }
    // Megabytes of blank lines.
    ExpectSameLines(std::string(3 << 20, '\n'), test::Repeat("\r\n", 1 << 20) + " \n",
                    {4094, 1 << 20}, "blank lines", kLargeRules);
}

TEST(LineStream, LinesLongerThanManyPieces) {
    // One line of hundreds of KiB in each encoding, held and decoded in
    // parts: code page 932 with and without bytes below 0x40 between its
    // characters, UTF-8, UTF-16 with surrogate pairs at every offset.
    std::string spaced, dense, utf8;
    for (int i = 0; i < 60000; ++i) {
        spaced += i % 3 == 0 ? "\x95\x5C " : "\x82\xA0\x83\x5C";
        dense += "\x82\xA0\x95\x5C";
        utf8 += i % 2 == 0 ? "\xE8\xA1\xA8" : "a \t";
    }
    std::u16string units;
    for (int i = 0; i < 100000; ++i) units += i % 5 == 0 ? u"\U0001F600" : u"上 ";
    std::string wide = "\xFF\xFE" + test::Utf16Bytes(units, false);
    std::string wideBig = "\xFE\xFF" + test::Utf16Bytes(units, true);
    const struct {
        const char* what;
        std::string a, b;
    } kCases[] = {
        {"code page 932, spaced", "x\n" + spaced + "\r\ny", "x\n" + spaced + "\ny\n"},
        {"code page 932, dense", dense + "\n" + dense, dense + "\r\n" + dense + "x"},
        {"UTF-8", utf8 + "\n" + utf8, "\xEF\xBB\xBF" + utf8 + "\r\n" + utf8},
        {"UTF-16", wide + std::string("\r\0\n\0", 4), wideBig},
    };
    for (const auto& c : kCases)
        ExpectSameLines(c.a, c.b, {4094, 65536, 1 << 20}, c.what, kLargeRules);
}

}  // namespace
}  // namespace lm
