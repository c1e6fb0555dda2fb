/*
 * Checks the scanner that counts lines in a block of bytes, under comment rule 0 (C-style), 1
 * (semicolon) or 2 (apostrophe). The plain count is the number of line feeds plus one; with
 * comments excluded, lines that hold a comment and no text come off, while blank lines stay.
 * Hand-written tables fix the rules first and also test the slow reference counter. That counter
 * then judges random and fixed-width texts, and the larger inputs are repeated on every search
 * variant this processor can run.
 */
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

// An input with both expected counts. The difference between clear and set is the number of
// comment-only lines.
struct LineCase {
    std::string input;
    std::int64_t clear;  // EXCLUDE_COMMENTS clear
    std::int64_t set;    // EXCLUDE_COMMENTS set
};

std::int64_t Count(const std::string& s, std::uint8_t mode, bool exclude) {
    // Passes the size along, so NUL bytes inside the string are scanned like any others. No
    // variant is named here; the tests that need a particular one call CountTextLinesWith.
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
        // Holds the reference to the same hand-written numbers, since the random tests further
        // down take its answers as correct.
        EXPECT_EQ(test::ReferenceCStyleLines(c.input), c.set) << "reference: " << c.input;
    }
}

TEST(CountTextLines, SemicolonAndApostropheRules) {
    // Written with semicolons and rewritten for each rule. A comment byte counts only when nothing
    // but spaces and tabs stands before it: "x ; y" stays a code line, and in "\r;x" the carriage
    // return is already text.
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
                // Swaps the comment byte, so "; a\n; b\n" becomes "' a\n' b\n" for rule 2 with the
                // same expected counts. Under rule 1 nothing changes.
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
    // The length 9 is needed, because without it the string would end at the first NUL and hold
    // just "a".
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
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(1222);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Short texts, and texts across the scanner's 64-byte windows.
        std::size_t length = round % 4 == 0 ? rng() % 300 : rng() % 24;
        // Every fourth round draws up to 299 bytes and the others at most 23. The alphabet is an
        // array of single characters with no closing NUL, so its sizeof is exactly the number of
        // choices.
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
    // Longer than four windows of 64 bytes, so whether the scan is inside a comment, or has seen
    // text on the line, must carry over from window to window.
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
    // In the last row the "//" begins after 130 spaces, in the third window. Its line comes off,
    // while the line of 63 spaces is blank and stays, as does the empty end: 2.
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
        // A variant built into the program may use instructions this processor lacks, and calling
        // it would crash the test, so such variants are left out.
        if (RunsHere(v->isa)) all.push_back(v);
    }
    return all;
}

// Files of short lines: every lane of the vector line-feed count fills up.
TEST(CountTextLines, DenseFilesOnEveryVariant) {
    // The 50,000 lines of "// x" give 50,001 without exclusion and 1 with it, the empty line after
    // the last line feed. The block comment around 1 << 20 line feeds leaves 0, since even its
    // last line lies inside the comment.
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
        // The same two numbers are asked of each variant by name, so a failure tells which one
        // differs.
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
        // A CRLF line can't be shorter than its own two bytes, so those widths start at 2.
        for (std::size_t width = crlf ? 2 : 1; width <= 70; ++width) {
            std::string text = test::FixedWidthLines(width, crlf, 64 << 10);
            // Each width bytes hold one line feed, so the division gives the line feeds; the extra
            // one is the line after the last of them.
            std::int64_t lines = static_cast<std::int64_t>(text.size() / width) + 1;
            // Worked out once for each text, outside the variant loop, because the reference does
            // not depend on the variant.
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
    // Three sizes with three alphabet limits make nine texts, each with its own seed from 90 to
    // 98.
    for (std::size_t size : sizes) {
        for (std::size_t letters : {3u, 6u, 10u}) {
            std::string text = test::RandomText(seed++, size, alphabet, letters);
            std::int64_t lineFeeds = 0;
            // Adds 1 for each line feed with a plain loop, so the expected number owes nothing to
            // the vector search under test.
            for (char c : text) lineFeeds += c == '\n';
            std::int64_t cStyle = test::ReferenceCStyleLines(text);
            std::int64_t semicolon = test::ReferenceLeadingCommentLines(text, ';');
            for (const SearchVariant* v : RunnableVariants()) {
                const char* p = text.data();
                // With comments kept, the count is line feeds plus one whatever the rule; the two
                // calls after it test the C-style and semicolon rules on the same bytes.
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 0, false), lineFeeds + 1) << v->name;
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 0, true), cStyle) << v->name;
                ASSERT_EQ(CountTextLinesWith(*v, p, size, 1, true), semicolon) << v->name;
            }
        }
    }
}

}  // namespace
}  // namespace lm
