/*
 * Tests UTF-8 decoding, encoding, repair and checking, and conversion from UTF-16. Tables of exact
 * cases cover the single-character functions; the routines that work on long stretches are
 * compared with plain loops kept here. Those loops for repair and validity step with DecodeUtf8,
 * so its own table is what their verdict rests on. The generated texts start from fixed seeds, so
 * a failure can be repeated.
 */
#include "support/utf8.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace lm {
namespace {

TEST(DecodeUtf8, AcceptsWellFormedSequencesOnly) {
    // Length 0 means refused. For an accepted one, E8 A1 A8 gives 0x8 << 12 | 0x21 << 6 | 0x28 =
    // 0x8868.
    struct Case {
        std::string bytes;
        std::size_t length;
        char32_t cp;
    } cases[] = {
        {"A", 1, 0x41},
        {"\xC2\x80", 2, 0x80},
        {"\xE8\xA1\xA8", 3, 0x8868},  // 表
        {"\xEF\xBF\xBD", 3, 0xFFFD},
        {"\xF0\x9F\x98\x80", 4, 0x1F600},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC0\x80", 0, 0},          // overlong NUL
        {"\xC1\xBF", 0, 0},          // overlong
        {"\xE0\x80\x80", 0, 0},      // overlong
        {"\xF0\x80\x80\x80", 0, 0},  // overlong
        {"\xED\xA0\x80", 0, 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},  // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},
        {"\xE8\xA1", 0, 0},  // cut short
        {"\xE8\x41\xA8", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        char32_t cp = 0;
        EXPECT_EQ(DecodeUtf8(c.bytes.data(), c.bytes.size(), &cp), c.length) << c.bytes;
        // On a refusal the code point is not looked at, so nothing is promised about it.
        if (c.length != 0) {
            EXPECT_EQ(cp, c.cp) << c.bytes;
        }
    }
}

TEST(AppendUtf8, WritesEveryRangeAndReplacesWhatIsNoCharacter) {
    // These are the two ends of each encoded length, with the neighbours of the surrogate range,
    // where an off-by-one would show.
    for (char32_t cp :
         {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xD7FFu, 0xE000u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string out;
        AppendUtf8(out, cp);
        char32_t back = 0;
        // Decoding must use up all the bytes written; as DecodeUtf8 refuses overlong forms, this
        // also shows that the shortest form was chosen.
        EXPECT_EQ(DecodeUtf8(out.data(), out.size(), &back), out.size());
        EXPECT_EQ(back, cp);
    }
    for (char32_t bad : {0xD800u, 0xDFFFu, 0x110000u}) {
        std::string out;
        AppendUtf8(out, bad);
        EXPECT_EQ(out, "\xEF\xBF\xBD");
    }
}

TEST(RepairUtf8, ReplacesEachStrayByte) {
    bool complete = true;
    EXPECT_EQ(RepairUtf8("a\xE8\xA1\xA8", &complete), "a\xE8\xA1\xA8");
    EXPECT_TRUE(complete);
    // 0x95 cannot start a character and is replaced, while 0x5C is plain ASCII and stays. The
    // literal is split because the b would otherwise be read as a further hex digit.
    EXPECT_EQ(RepairUtf8("a\x95\x5C"
                         "b",
                         &complete),
              "a\xEF\xBF\xBD\x5C"
              "b");
    EXPECT_FALSE(complete);
}

// The plain repair: one character at a time.
std::string RepairOneByOne(std::string_view text, bool* complete) {
    // The flag is only ever lowered, so the caller sets it to true first.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp;
        std::size_t n = DecodeUtf8(text.data() + i, text.size() - i, &cp);
        if (n == 0) {
            AppendUtf8(out, kReplacementCharacter);
            *complete = false;
            // One byte is passed over, not the length the lead byte announces: a cut-off E8 A1
            // becomes two replacement characters, and a good character right after a stray byte is
            // kept.
            ++i;
        } else {
            out.append(text.data() + i, n);
            i += n;
        }
    }
    return out;
}

// Whole stretches copied at once give what the character-by-character
// repair gives, on texts of several MiB: ASCII, well-formed Japanese,
// random bytes, and stray bytes at the very start and end.
TEST(RepairUtf8, CopiesWellFormedStretchesAsTheCharacterRepairDoes) {
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The upper bits are taken because the low bits of such a generator repeat after short
        // periods.
        return static_cast<unsigned char>(seed >> 16);
    };
    std::string ascii(3 << 20, 'a');
    std::string japanese;
    while (japanese.size() < (3u << 20)) japanese += "\xE8\xA1\xA8\xE7\xA4\xBA.cpp;";
    std::string random;
    for (int i = 0; i < (4 << 20); ++i) random += static_cast<char>(next());
    std::string mixed;
    for (int i = 0; i < (2 << 20); ++i) {
        unsigned char b = next();
        // Bytes below 200 are masked to ASCII and the rest stay 0xC8 to 0xFF. None of those is a
        // continuation byte, so each one is stray and breaks up the ASCII runs.
        mixed += b < 200 ? static_cast<char>(b & 0x7F) : static_cast<char>(b);
    }
    const std::string texts[] = {ascii, japanese, random, mixed, "\xFF" + ascii + "\xE8\xA1",
                                 "",    "\x80",   "a\xC3"};
    for (const std::string& text : texts) {
        bool fast = true;
        bool plain = true;
        ASSERT_EQ(RepairUtf8(text, &fast), RepairOneByOne(text, &plain)) << text.size();
        EXPECT_EQ(fast, plain) << text.size();
    }
}

// The plain checks: one byte, one character at a time.
std::size_t AsciiPrefixOneByOne(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

bool ValidOneByOne(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp;
        std::size_t n = DecodeUtf8(text.data() + i, text.size() - i, &cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// The eight-byte steps find what one byte at a time finds: a byte past
// 0x7F at every place of the first words and at the end of texts of
// several MiB, from every alignment, and well-formed or broken sequences
// among long ASCII stretches.
TEST(AsciiPrefixLength, StepsAsOneByteAtATimeDoes) {
    // The places chosen below lie on both sides of the eight-byte borders, such as 7 and 8 or 15
    // and 16, and in the last nine bytes, where a whole word may no longer fit.
    std::string ascii(3 << 20, 'a');
    std::vector<std::string> texts;
    for (std::size_t at :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{9},
          std::size_t{15}, std::size_t{16}, std::size_t{63}, ascii.size() - 9, ascii.size() - 1}) {
        for (const char* inserted : {"\x80", "\xFF", "\xE8\xA1\xA8", "\x95\x5C", "\xE8\xA1"}) {
            std::string text = ascii;
            // As many bytes go out as come in, so the size stays the same except at the last
            // place: there replace has one byte to take, and a three-byte piece makes the text two
            // longer.
            text.replace(at, std::string(inserted).size(), inserted);
            texts.push_back(text);
        }
    }
    texts.push_back(ascii);
    texts.push_back("");
    std::string japanese;
    while (japanese.size() < (2u << 20)) japanese += "src\\\xE8\xA1\xA8\xE7\xA4\xBA.cpp;";
    texts.push_back(japanese);
    std::uint32_t seed = 99;
    std::string mixed;
    for (int i = 0; i < (2 << 20); ++i) {
        seed = seed * 1103515245u + 12345u;
        auto b = static_cast<unsigned char>(seed >> 16);
        // Only 6 of 256 values stay above 0x7F, about one byte in 43, so many ASCII runs span
        // several words.
        mixed += b < 250 ? static_cast<char>(b & 0x7F) : static_cast<char>(b);
    }
    texts.push_back(mixed);
    for (const std::string& text : texts) {
        // Dropping up to seven bytes starts the scan at each offset within a word. The size test
        // keeps substr from throwing on the empty text.
        for (std::size_t skip = 0; skip < 8 && skip <= text.size(); ++skip) {
            std::string_view part = std::string_view(text).substr(skip);
            ASSERT_EQ(AsciiPrefixLength(part.data(), part.size()), AsciiPrefixOneByOne(part))
                << text.size() << " from " << skip;
            ASSERT_EQ(IsValidUtf8(part), ValidOneByOne(part)) << text.size() << " from " << skip;
            // A text is ASCII when the prefix covers all of it, which includes the empty text.
            ASSERT_EQ(IsAsciiText(part), AsciiPrefixOneByOne(part) == part.size());
        }
    }
}

TEST(Utf16ToUtf8, ReadsBothByteOrdersAndSurrogatePairs) {
    // Lengths are given because the units hold zero bytes. The pair D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. A lone high surrogate costs only its own unit, so the A
    // after it survives, and an odd last byte becomes one replacement character.
    struct Case {
        std::string bytes;
        bool bigEndian;
        std::string utf8;
        bool complete;
    } cases[] = {
        {std::string("A\0\x68\x88", 4), false, "A\xE8\xA1\xA8", true},
        {std::string("\0A\x88\x68", 4), true, "A\xE8\xA1\xA8", true},
        {std::string("\x3D\xD8\x00\xDE", 4), false, "\xF0\x9F\x98\x80", true},
        {std::string("\xD8\x3D\xDE\x00", 4), true, "\xF0\x9F\x98\x80", true},
        {std::string("\x3D\xD8"
                     "A\0",
                     4),
         false,
         "\xEF\xBF\xBD"
         "A",
         false},                                                     // lone high
        {std::string("\x00\xDE", 2), false, "\xEF\xBF\xBD", false},  // lone low
        {std::string("A\0B", 3), false, "A\xEF\xBF\xBD", false},     // odd length
        {std::string(), false, "", true},
    };
    for (const Case& c : cases) {
        bool complete = true;
        EXPECT_EQ(Utf16ToUtf8(c.bytes.data(), c.bytes.size(), c.bigEndian, &complete), c.utf8);
        EXPECT_EQ(complete, c.complete);
    }
}

}  // namespace
}  // namespace lm
