#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "support/codepage.h"
#include "tests/common/code_page_scope.h"

namespace lm {
namespace {

using test::CodePageScope;

struct ConvertCase {
    std::string in;
    std::string out;
    bool complete;
};

// 表 0x95 0x5C, 能 0x94 0x5C and ソ 0x83 0x5C end in a backslash byte.
TEST(Utf8ToSystem, SpellsJapaneseNamesInCodePage932) {
    CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    const ConvertCase cases[] = {
        {u8"表示.cpp", "\x95\x5C\x8E\xA6.cpp", true},
        {u8"機能\\ソース.c", "\x8B\x40\x94\x5C\\\x83\x5C\x81\x5B\x83\x58.c", true},
        {u8"ｱｲ.bas", "\xB1\xB2.bas", true},
        {"plain\\ascii.c", "plain\\ascii.c", true},
        {"", "", true},
        // No spelling in 932: never a look-alike that may name another file.
        {u8"café.c", "caf?.c", false},
        {u8"한.c", "?.c", false},
        {"a\xFF.c", "a?.c", false},
    };
    for (const ConvertCase& c : cases) {
        ConvertedText r = Utf8ToSystem(c.in);
        EXPECT_EQ(r.out, c.out) << c.in;
        EXPECT_EQ(r.complete, c.complete) << c.in;
    }
    ConvertedText emoji = Utf8ToSystem(u8"x😀.c");
    EXPECT_FALSE(emoji.complete);
    EXPECT_EQ(emoji.out.substr(0, 2), "x?");
}

TEST(Utf8ToSystem, PassesUtf8ThroughWhereTheSystemIsUtf8) {
    CodePageScope scope(kCodePageUtf8);
    if (!scope.Active()) GTEST_SKIP() << "Windows keeps its own code page";
    const ConvertCase cases[] = {
        {u8"表示.cpp", u8"表示.cpp", true},
        {u8"café.c", u8"café.c", true},
        {"a\xFF.c", "a\xEF\xBF\xBD.c", false},
    };
    for (const ConvertCase& c : cases) {
        ConvertedText r = Utf8ToSystem(c.in);
        EXPECT_EQ(r.out, c.out) << c.in;
        EXPECT_EQ(r.complete, c.complete) << c.in;
    }
}

TEST(ToUtf8, ReadsTheDeclaredCodePages) {
    struct Case {
        std::string in;
        unsigned codePage;
        std::string out;
        bool complete;
    } cases[] = {
        {"\x95\x5C\x8E\xA6\\\x94\x5C.c", kCodePageShiftJis, u8"表示\\能.c", true},
        {"\x83\x5C\xB1", kCodePageShiftJis, u8"ソｱ", true},
        {"\x80\x93\xE9\x81\x9F", kCodePageWindows1252, u8"€“é\u0081Ÿ", true},
        {"\x80\xE9\xFF", kCodePageLatin1, u8"\u0080éÿ", true},
        {"abc", kCodePageAscii, "abc", true},
        {"a\xE9", kCodePageAscii, u8"a\uFFFD", false},
        {u8"表", kCodePageUtf8, u8"表", true},
        {"\x95\x5C", kCodePageUtf8, u8"\uFFFD\\", false},
        {"raw\x95", 12345, "raw\x95", false},
        {"", kCodePageShiftJis, "", true},
    };
    for (const Case& c : cases) {
        ConvertedText r = ToUtf8(c.in, c.codePage);
        EXPECT_EQ(r.out, c.out) << c.in;
        EXPECT_EQ(r.complete, c.complete) << c.in;
    }
    // A lead byte that nothing follows is no character.
    ConvertedText cut = ToUtf8("a\x95", kCodePageShiftJis);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(cut.out.substr(0, 1), "a");
}

// One decoder for many texts in a row converts each as ToUtf8 does alone:
// the cases above, random bytes (lone lead bytes, bytes of no character,
// a lead byte at the end), and a long text, in sequence.
TEST(ShiftJisDecoder, ConvertsEachTextAsToUtf8) {
    std::vector<std::string> texts = {
        "\x95\x5C\x8E\xA6\\\x94\x5C.c", "\x83\x5C\xB1",    "a\x95", "", "\x95",
        "\x80\xA0\xFD\xFE\xFF",         "\x81\x40\x81\x39"};
    const char kBytes[] = "\x95\x5C\x81\x40\x82\xA0\xE0\xFC\x80\xFF a\n";
    std::uint32_t state = 99;
    for (int n = 0; n < 2000; ++n) {
        std::string t;
        for (int i = 0; i < n % 37; ++i) {
            state = state * 1103515245u + 12345u;
            t += kBytes[(state >> 16) % (sizeof kBytes - 1)];
        }
        texts.push_back(t);
    }
    std::string longText;
    for (int i = 0; i < 50000; ++i) longText += i % 7 == 0 ? "\x95" : "\x95\x5C\x83\x5C ";
    texts.push_back(longText);
    ShiftJisDecoder decoder;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& t : texts) {
            ConvertedText alone = ToUtf8(t, kCodePageShiftJis);
            ConvertedText decoded = decoder.ToUtf8(t);
            ASSERT_EQ(decoded.out, alone.out) << t;
            ASSERT_EQ(decoded.complete, alone.complete) << t;
        }
    }
    EXPECT_EQ(decoder.ToUtf8("\x95\x5C").out, u8"表");
}

// Texts far longer than any conversion buffer, both ways, twice in a row.
TEST(Utf8ToSystem, ConvertsLongTextsBackAndForth) {
    CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    std::string utf8;
    std::string sjis;
    for (int i = 0; i < 20000; ++i) {
        utf8 += i % 3 == 0 ? u8"表" : i % 3 == 1 ? u8"ソa" : u8"能\\";
        sjis += i % 3 == 0   ? "\x95\x5C"
                : i % 3 == 1 ? "\x83\x5C"
                               "a"
                             : "\x94\x5C\\";
    }
    for (int round = 0; round < 2; ++round) {
        ConvertedText to = Utf8ToSystem(utf8);
        EXPECT_TRUE(to.complete);
        EXPECT_TRUE(to.out == sjis);
        ConvertedText back = ToUtf8(sjis, kCodePageShiftJis);
        EXPECT_TRUE(back.complete);
        EXPECT_TRUE(back.out == utf8);
    }
}

TEST(NextChar, StepsOverWholeCharacters) {
    {
        CodePageScope scope(kCodePageShiftJis);
        if (scope.Active()) {
            const char* text =
                "\x95\x5C"
                "a\xB1";
            EXPECT_EQ(NextChar(text), text + 2);
            EXPECT_EQ(NextChar(text + 2), text + 3);
            EXPECT_EQ(NextChar(text + 3), text + 4);
            EXPECT_EQ(NextChar(text + 4), text + 4);
            const char* lone = "\x95";
            EXPECT_EQ(NextChar(lone), lone + 1);
        }
    }
    CodePageScope scope(kCodePageUtf8);
    if (!scope.Active()) return;
    const char* text = u8"表a";
    EXPECT_EQ(NextChar(text), text + 3);
    EXPECT_EQ(NextChar(text + 3), text + 4);
    const char* cut = "\xE8\xA1";
    EXPECT_EQ(NextChar(cut), cut + 2);
}

// A name in EUC-JP read as code page 932 (日本語.cpp is C6 FC CB DC B8 EC
// 2E ...): a lead byte that no trail byte follows is a character of its
// own, so the dot, a separator or a colon after it stays itself, in the
// steps and in the conversion; what does not decode becomes U+FFFD.
TEST(NextChar, ALeadByteTakesNoAsciiByteAlong) {
    CodePageScope scope(kCodePageShiftJis);
    if (!scope.Active()) GTEST_SKIP() << "the ANSI code page is not 932";
    const struct {
        std::string text;
        std::vector<std::size_t> steps;  // where each character starts
    } cases[] = {
        {"\xC6\xFC\xCB\xDC\xB8\xEC.cpp", {0, 1, 3, 4, 5, 6, 7, 8, 9}},
        {"\x95/a", {0, 1, 2}},
        {"\x95:\x95\x5C", {0, 1, 2}},
        {"\x81 \x81\x7F\x81\x40", {0, 1, 2, 3, 4}},
        {"\xE0\x3F\xFC\xFC", {0, 1, 2}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> steps;
        const char* start = c.text.c_str();
        for (const char* p = start; *p != '\0'; p = NextChar(p)) {
            steps.push_back(static_cast<std::size_t>(p - start));
        }
        EXPECT_EQ(steps, c.steps) << c.text;
        // Back from the end, the same characters.
        std::vector<std::size_t> back;
        for (const char* p = start + c.text.size(); p > start;) {
            p = PrevChar(start, p);
            back.insert(back.begin(), static_cast<std::size_t>(p - start));
        }
        EXPECT_EQ(back, c.steps) << c.text;
    }
    ConvertedText euc = ToUtf8("\xC6\xFC\xCB\xDC\xB8\xEC.cpp", kCodePageShiftJis);
    EXPECT_FALSE(euc.complete);
    ASSERT_GE(euc.out.size(), 7u);
    EXPECT_EQ(euc.out.substr(euc.out.size() - 7), u8"\uFFFD.cpp") << euc.out;
    ConvertedText slash = ToUtf8("a\x95/b\x95\x5C", kCodePageShiftJis);
    EXPECT_EQ(slash.out, u8"a\uFFFD/b表");
    EXPECT_FALSE(slash.complete);
}

}  // namespace
}  // namespace lm
