#include "engine/line_scan.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/byte_search.h"
#include "tests/common/reference_counter.h"
#include "tests/common/test_texts.h"

namespace lm {
namespace {

struct LineCase {
    std::string input;
    std::int64_t clear;  // EXCLUDE_COMMENTS clear
    std::int64_t set;    // EXCLUDE_COMMENTS set
};

std::int64_t Count(const std::string& s, std::uint8_t mode, bool exclude) {
    return CountTextLines(s.data(), s.size(), mode, exclude);
}

TEST(CountTextLines, CStyleRule) {
    const LineCase cases[] = {
        {"", 1, 1},
        {"a", 1, 1},
        {"a\n", 2, 2},
        {"a\n\n", 3, 3},
        {" \t\n", 2, 2},
        {"/* x */\n", 2, 1},
        {"/* x */\r\n", 2, 1},
        {"x /* y */\n", 2, 2},
        {"x /* y */\r\n", 2, 2},
        {"/* y */ x\n", 2, 2},
        {"/* y */ x\r\n", 2, 2},
        {"x /* y */ z\n", 2, 2},
        {"x /* y */ z\r\n", 2, 2},
        {"/* a */ /* b */\n", 2, 1},
        {"/* a */ /* b */\r\n", 2, 1},
        {"/* a */ /* b */", 1, 0},
        {"/* a\n b */\n", 3, 1},
        {"/* a\r\n b */\r\n", 3, 1},
        {"/* a\n b */ c\n", 3, 2},
        {"/* a\r\n b */ c\r\n", 3, 2},
        {"x /* a\n b */\n", 3, 2},
        {"x /* a\n b */ c\n", 3, 3},
        {"// x\n", 2, 1},
        {"// x\r\n", 2, 1},
        {"  // x\n", 2, 1},
        {"x // y\n", 2, 2},
        {"// x", 1, 0},
        {"/* x */", 1, 0},
        {"/* a */ // b\n", 2, 1},
        {"// a /* b\nc\n", 3, 2},
        {"//* a\nb\n", 3, 2},
        {"/**/\n", 2, 1},
        {"/*/ x */\n", 2, 1},
        {"/* a/b */\n", 2, 1},
        {"/* a // b */\n", 2, 1},
        {"/*\n * a/b\n */\n", 4, 1},
        {"/* a\nb\nc\n", 4, 0},
        {"*// x\n", 2, 1},
        {"s = \"/*\";\nx\n", 3, 1},
        // Further cases of the same rule.
        {"\r", 1, 1},             // a carriage return without a line feed is text
        {"// x\r", 1, 0},         // ... unless it stands in a comment
        {"*\n", 2, 2},            // a lone "*" is no text, and no comment either
        {"/\n", 2, 2},            // a lone "/" is text
        {"/* a */\x0C\n", 2, 2},  // a form feed is text
        {"\n// a\n\n", 4, 3},
        {"/*\n\n*/\n", 4, 1},  // an empty line inside a block comment is a comment line
        {"**/\n", 2, 2},       // "*/" outside a comment closes nothing; "/" is text
        {"/***/ x\n", 2, 2},
        {"a; b' c\n;\n'\n", 4, 4},  // the other rules' comment bytes are text here
        {"\x95\x5C // \x95\x5C\n", 2, 2},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(Count(c.input, 0, false), c.clear) << "clear: " << c.input;
        EXPECT_EQ(Count(c.input, 0, true), c.set) << "set: " << c.input;
        EXPECT_EQ(test::ReferenceCStyleLines(c.input), c.set) << "reference: " << c.input;
    }
}

TEST(CountTextLines, SemicolonAndApostropheRules) {
    const LineCase cases[] = {
        {"; x\n", 2, 1},
        {"\t;x\n", 2, 1},
        {"x ; y\n", 2, 2},
        {"; a\n; b\n", 3, 1},
        {";;\n", 2, 1},
        {";", 1, 0},
        {"x\n;", 2, 1},
        {"\r;x\n", 2, 2},
        {"; a\r\n\r\nx\r\n", 4, 3},
        {"/* a */\n// b\n", 3, 3},  // the C-style delimiters are text here
        {"", 1, 1},
    };
    const struct {
        std::uint8_t mode;
        char commentByte;
    } rules[] = {{1, ';'}, {2, '\''}};
    for (const auto& rule : rules) {
        for (const LineCase& c : cases) {
            std::string input = c.input;
            for (char& b : input) {
                if (b == ';') b = rule.commentByte;
            }
            EXPECT_EQ(Count(input, rule.mode, false), c.clear) << int(rule.mode) << ": " << input;
            EXPECT_EQ(Count(input, rule.mode, true), c.set) << int(rule.mode) << ": " << input;
        }
    }
    // Under the semicolon rule the apostrophe is text, and the other way round.
    EXPECT_EQ(Count("' x\n", 1, true), 2);
    EXPECT_EQ(Count("; x\n", 2, true), 2);
}

TEST(CountTextLines, ScansPastNulBytes) {
    std::string s("a\0\n\0// b\n", 9);
    EXPECT_EQ(Count(s, 0, false), 3);
    EXPECT_EQ(Count(s, 0, true), 3);  // NUL is text, so the second line counts
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

// Random texts from the bytes that matter, against the line-by-line reference.
TEST(CountTextLines, AgreesWithTheReferenceOnRandomText) {
    const char alphabet[] = {'/', '*', '\n', '\r', ' ', '\t', 'x', ';', '\'', '\0', '\x95', '\x5C'};
    std::mt19937 rng(1222);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Short texts, and texts across the scanner's 64-byte windows.
        std::size_t length = round % 4 == 0 ? rng() % 300 : rng() % 24;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % sizeof alphabet];
        ASSERT_EQ(Count(text, 0, true), test::ReferenceCStyleLines(text)) << text;
        ASSERT_EQ(Count(text, 1, true), test::ReferenceLeadingCommentLines(text, ';')) << text;
        ASSERT_EQ(Count(text, 2, true), test::ReferenceLeadingCommentLines(text, '\'')) << text;
    }
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

// Comments and code lines longer than the scanner's 64-byte windows.
TEST(CountTextLines, LongRunsCrossWindows) {
    const std::string longText(300, 'x');
    const struct {
        std::string input;
        std::int64_t set;
    } cases[] = {
        {"// " + longText, 0},
        {"// " + longText + "\n" + longText, 1},
        {"/* " + longText + "\n" + longText + " */\n", 1},
        {"/* " + longText, 0},
        {longText + " /* " + longText + " */\n", 2},
        {std::string(130, ' ') + "// x\r\n" + std::string(63, ' ') + "\r\n", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count(c.input, 0, true), c.set) << c.input.size();
        EXPECT_EQ(test::ReferenceCStyleLines(c.input), c.set) << c.input.size();
    }
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

std::vector<const SearchVariant*> RunnableVariants() {
    std::vector<const SearchVariant*> all;
    for (const SearchVariant* v : CompiledSearchVariants()) {
        if (RunsHere(v->isa)) all.push_back(v);
    }
    return all;
}

// Files of short lines: every lane of the vector line-feed count fills up.
TEST(CountTextLines, DenseFilesOnEveryVariant) {
    const struct {
        std::string input;
        std::uint8_t mode;
        std::int64_t clear;
        std::int64_t set;
    } cases[] = {
        {std::string(8192, '\n'), 0, 8193, 8193},
        {test::Repeat("int a = b + c;\r\n", 1024), 0, 1025, 1025},
        {test::Repeat("\t0xFF,\r\n", 4096), 0, 4097, 4097},
        {std::string(1 << 20, '\n'), 0, (1 << 20) + 1, (1 << 20) + 1},
        {test::Repeat("\r\n", 1 << 19), 0, (1 << 19) + 1, (1 << 19) + 1},
        {test::Repeat("// x\r\n", 50000), 0, 50001, 1},
        {test::Repeat("/* a */\n", 30000), 0, 30001, 1},
        {"/*" + std::string(1 << 20, '\n') + "*/", 0, (1 << 20) + 1, 0},
        {test::Repeat("; x\r\n", 40000), 1, 40001, 1},
        {test::Repeat("'\n", 40000), 2, 40001, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Count(c.input, c.mode, false), c.clear) << c.input.size() << " bytes";
        EXPECT_EQ(Count(c.input, c.mode, true), c.set) << c.input.size() << " bytes";
        for (const SearchVariant* v : RunnableVariants()) {
            EXPECT_EQ(CountTextLinesWith(*v, c.input.data(), c.input.size(), c.mode, false),
                      c.clear)
                << v->name << ", " << c.input.size() << " bytes";
            EXPECT_EQ(CountTextLinesWith(*v, c.input.data(), c.input.size(), c.mode, true), c.set)
                << v->name << ", " << c.input.size() << " bytes";
        }
    }
}

// Every line width from 1 to 70 bytes, on every variant, against the
// line-by-line reference.
TEST(CountTextLines, FixedWidthLinesOnEveryVariant) {
    for (bool crlf : {false, true}) {
        for (std::size_t width = crlf ? 2 : 1; width <= 70; ++width) {
            std::string text = test::FixedWidthLines(width, crlf, 64 << 10);
            std::int64_t lines = static_cast<std::int64_t>(text.size() / width) + 1;
            std::int64_t code = test::ReferenceCStyleLines(text);
            for (const SearchVariant* v : RunnableVariants()) {
                ASSERT_EQ(CountTextLinesWith(*v, text.data(), text.size(), 0, false), lines)
                    << v->name << ", width " << width;
                ASSERT_EQ(CountTextLinesWith(*v, text.data(), text.size(), 0, true), code)
                    << v->name << ", width " << width;
            }
        }
    }
}

TEST(CountTextLines, RandomTextsOfSeveralMegabytesOnEveryVariant) {
    const char alphabet[] = {'\n', '/', '*', ' ', '\r', 'x', ';', '\'', '\t', '\0'};
    const std::size_t sizes[] = {8 << 10, 300000, 3 << 20};
    std::uint32_t seed = 90;
    for (std::size_t size : sizes) {
        for (std::size_t letters : {3u, 6u, 10u}) {
            std::string text = test::RandomText(seed++, size, alphabet, letters);
            std::int64_t lineFeeds = 0;
            for (char c : text) lineFeeds += c == '\n';
            std::int64_t cStyle = test::ReferenceCStyleLines(text);
            std::int64_t semicolon = test::ReferenceLeadingCommentLines(text, ';');
            for (const SearchVariant* v : RunnableVariants()) {
                const char* p = text.data();
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 0, false), lineFeeds + 1) << v->name;
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 0, true), cStyle) << v->name;
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 1, true), semicolon) << v->name;
            }
        }
    }
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

const char kLittleMark[] = "\xFF\xFE";
const char kBigMark[] = "\xFE\xFF";
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// UTF-16 texts, each counted with the little- and the big-endian mark.
TEST(CountTextLines, Utf16TextsCountUnits) {
    const struct {
        std::u16string units;
        bool oddByte;  // one byte (0x0A) after the last unit
        std::uint8_t mode;
        std::int64_t clear;
        std::int64_t set;
    } cases[] = {
        {u"", false, 0, 1, 1},          // the mark alone
        {u"", true, 0, 1, 1},           // the odd byte is text, no line feed
        {u"\u4E0A\n", false, 0, 2, 2},  // 上: its little-endian bytes hold 0x0A
        {u"\u4E0A\u4E0A\u4E0A", false, 0, 1, 1},
        {u"\u200A\u0A20\u0A0A\u0D0A\u0A0D", false, 0, 1, 1},  // U+xx0A, U+0Axx
        {u"a\r\nb\r\n", false, 0, 3, 3},
        {u"a\nb\n", false, 0, 3, 3},
        {u"// \u4E0A\r\n\u4E0A\r\n", false, 0, 3, 2},
        {u"  \t// x\r\n", false, 0, 2, 1},
        {u"/* \u4E0A\n\u4E0A */\n", false, 0, 3, 1},
        {u"/*\r\n\r\n*/", false, 0, 3, 0},
        {u"x /* a */\r\n", false, 0, 2, 2},
        {u"\u2F2F x\n", false, 0, 2, 2},          // its bytes are "//", the unit is text
        {u"/\u2A00 x */\n", false, 0, 2, 2},      // no "*" after the "/"
        {u"/\u002A x \u2A2F\n", false, 0, 2, 0},  // an unclosed "/*"
        {u"// x\r", false, 0, 1, 0},
        {u"\r", false, 0, 1, 1},
        {u"\u000D\u0A00\u000A", false, 0, 2, 2},  // no line-end CR: text
        {u"//", true, 0, 1, 0},                   // the odd byte inside the comment
        {u"x\n", true, 0, 2, 2},                  // the odd byte a line of text
        {u"// x\n", true, 0, 2, 1},
        {u"; \u4E0A\r\n\u4E0A\r\n", false, 1, 3, 2},
        {u"\t;\n\u3B00 x\n", false, 1, 3, 2},  // 0x3B00 is no ";"
        {u";", true, 1, 1, 0},
        {u"\n", true, 1, 2, 2},
        {u"' \u4E0A\r\n", false, 2, 2, 1},
        {u"\u2700\n\u0027\n", false, 2, 3, 2},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            std::string text = (bigEndian ? kBigMark : kLittleMark) +
                               test::Utf16Bytes(c.units, bigEndian) + (c.oddByte ? "\n" : "");
            std::string what = (bigEndian ? "BE " : "LE ") + std::to_string(c.units.size()) +
                               " units, mode " + std::to_string(c.mode) + ", case " +
                               std::to_string(&c - cases);
            for (const SearchVariant* v : RunnableVariants()) {
                EXPECT_EQ(CountTextLinesWith(*v, text.data(), text.size(), c.mode, false), c.clear)
                    << v->name << ", " << what;
                EXPECT_EQ(CountTextLinesWith(*v, text.data(), text.size(), c.mode, true), c.set)
                    << v->name << ", " << what;
            }
            EXPECT_EQ(test::ReferenceLines(text), c.clear) << what;
            EXPECT_EQ(c.mode == 0 ? test::ReferenceCStyleLines(text)
                                  : test::ReferenceLeadingCommentLines(text, ";'"[c.mode - 1]),
                      c.set)
                << what;
        }
    }
}

TEST(CountTextLines, Utf8MarkIsNoText) {
    const LineCase cases[] = {
        {"", 1, 1},
        {"\n", 2, 2},
        {"// x\r\n", 2, 1},
        {"/* a */", 1, 0},
        {"\xEF\xBB\xBF", 1, 1},  // a second mark is text
        {"\xE4\xB8\x8A // x\n", 2, 2},
    };
    for (const LineCase& c : cases) {
        std::string text = kUtf8Mark + c.input;
        EXPECT_EQ(Count(text, 0, false), c.clear) << c.input;
        EXPECT_EQ(Count(text, 0, true), c.set) << c.input;
        EXPECT_EQ(test::ReferenceCStyleLines(text), c.set) << c.input;
    }
    // The mark is not the first non-blank of a comment line.
    EXPECT_EQ(Count(std::string(kUtf8Mark) + "; x\n", 1, true), 1);
    EXPECT_EQ(Count(std::string(kUtf8Mark) + "' x\n", 2, true), 1);
    // Without the mark's last byte the bytes are text.
    EXPECT_EQ(Count("\xEF\xBB// x\n", 0, true), 2);
    EXPECT_EQ(Count("\xFF// x\n", 0, true), 2);
}

// Random UTF-16 texts of up to several MiB: every unit kind the rules react
// to, in both halves of a unit, against the line-by-line reference.
TEST(CountTextLines, RandomUtf16TextsOnEveryVariant) {
    const char16_t alphabet[] = {u'\n',     u'/',      u'*',      u' ',      u'\r',
                                 u';',      u'\'',     u'x',      u'\t',     u'\u4E0A',
                                 u'\u0A0A', u'\u2F2A', u'\u2A2F', u'\u0D0A', u'\u3B27'};
    std::uint32_t seed = 400;
    for (std::size_t units : {std::size_t{100}, std::size_t{8 << 10}, std::size_t{1500000}}) {
        for (std::size_t letters : {4u, 9u, 15u}) {
            for (bool bigEndian : {false, true}) {
                std::mt19937 rng(seed++);
                std::u16string u(units, u'x');
                for (char16_t& c : u) c = alphabet[rng() % letters];
                std::string text = (bigEndian ? kBigMark : kLittleMark) +
                                   test::Utf16Bytes(u, bigEndian) + (units % 2 ? "/" : "");
                const std::int64_t want[] = {test::ReferenceCStyleLines(text),
                                             test::ReferenceLeadingCommentLines(text, ';'),
                                             test::ReferenceLeadingCommentLines(text, '\'')};
                std::int64_t lines = test::ReferenceLines(text);
                for (const SearchVariant* v : RunnableVariants()) {
                    const char* p = text.data();
                    ASSERT_EQ(CountTextLinesWith(*v, p, text.size(), 0, false), lines) << v->name;
                    for (std::uint8_t mode = 0; mode < 3; ++mode) {
                        ASSERT_EQ(CountTextLinesWith(*v, p, text.size(), mode, true), want[mode])
                            << v->name << ", mode " << int(mode) << ", " << units << " units";
                    }
                }
            }
        }
    }
}

// A resource script as Visual Studio writes it: UTF-16 little-endian with a
// mark, CR LF line ends, Japanese captions.
TEST(CountTextLines, VisualStudioResourceScript) {
    std::u16string units =
        u"// Microsoft Visual C++ generated resource script.\r\n"
        u"//\r\n"
        u"#include \"resource.h\"\r\n"
        u"\r\n"
        u"/////////////////////////////////////////////////////////////////////////////\r\n"
        u"// \u65E5\u672C\u8A9E (\u65E5\u672C) resources\r\n"
        u"\r\n"
        u"IDD_ABOUT DIALOGEX 0, 0, 170, 62\r\n"
        u"CAPTION \"\u30D0\u30FC\u30B8\u30E7\u30F3\u60C5\u5831\"\r\n"
        u"BEGIN\r\n"
        u"    LTEXT           \"\u4E0A\u4E0B\u5DE6\u53F3\", IDC_STATIC, 42, 14, 114, 8\r\n"
        u"END\r\n";
    std::string text = kLittleMark + test::Utf16Bytes(units, false);
    EXPECT_EQ(Count(text, 0, false), 13);
    EXPECT_EQ(Count(text, 0, true), 9);
    EXPECT_EQ(test::ReferenceCStyleLines(text), 9);
}

}  // namespace
}  // namespace lm
