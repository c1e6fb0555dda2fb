#include "engine/scan/line_scan.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/scan/byte_search.h"
#include "engine/scan/line_counter.h"
#include "tests/common/reference_counter.h"
#include "tests/common/test_texts.h"
#include "tests/common/window_scan.h"

namespace lm {
namespace {

// The rules by short names, for the tables.
constexpr CountMode kCStyle = CountMode::kCStyle;
constexpr CountMode kSemicolon = CountMode::kSemicolon;
constexpr CountMode kApostrophe = CountMode::kApostrophe;
constexpr CountMode kNoRule = CountMode::kNone;

std::string ModeName(CountMode mode) {
    return std::to_string(static_cast<int>(mode));
}

struct LineCase {
    std::string input;
    std::int64_t clear;  // kExcludeComments clear: all lines
    std::int64_t set;    // kExcludeComments set: lines - comment
    std::int64_t blank;
};

std::int64_t Count(const std::string& s, CountMode mode, bool exclude) {
    return CountTextLines(s.data(), s.size(), mode, exclude);
}

std::vector<const SearchVariant*> RunnableVariants() {
    std::vector<const SearchVariant*> all;
    for (const SearchVariant* v : CompiledSearchVariants()) {
        if (RunsHere(v->isa)) all.push_back(v);
    }
    return all;
}

bool SameFigures(const LineFigures& a, const LineFigures& b) {
    return a.lines == b.lines && a.comment == b.comment && a.blank == b.blank;
}

std::string Shown(const LineFigures& f) {
    return std::to_string(f.lines) + "/" + std::to_string(f.comment) + "/" +
           std::to_string(f.blank);
}

// Piece sizes to feed a text in: 1 byte (a mark, a CR LF, a UTF-16 unit and
// a code page 932 character split everywhere), a unit of UTF-16, one less
// than a block, a block and one more, the count's own piece; 0 stands for
// sizes drawn at random from 0 to 200.
constexpr std::size_t kRandomPieces = 0;
const std::size_t kPieceSizes[] = {1,  2,  kBlockUnits - 1, kBlockUnits,  kBlockUnits + 1,
                                   63, 65, kPieceBytes,     kRandomPieces};

// text fed to counter in pieces of `piece` bytes, the last one to Finish.
// Each piece is copied into one buffer, as a reader reuses its own, and the
// buffer is overwritten once fed: the counter may keep nothing of a piece
// but its own copy.
LineFigures CountInPieces(LineCounter& counter, const std::string& text, std::size_t piece,
                          CountMode mode, LineSplit split) {
    counter.Start(mode, split);
    std::minstd_rand rng(static_cast<std::uint32_t>(text.size()) + 1);
    std::vector<char> buffer;
    std::size_t at = 0;
    for (;;) {
        std::size_t n = piece != kRandomPieces ? piece : rng() % 201;
        if (n >= text.size() - at) break;
        buffer.assign(text.begin() + static_cast<std::ptrdiff_t>(at),
                      text.begin() + static_cast<std::ptrdiff_t>(at + n));
        counter.Feed(buffer.data(), n);
        std::fill(buffer.begin(), buffer.end(), '/');
        at += n;
    }
    buffer.assign(text.begin() + static_cast<std::ptrdiff_t>(at), text.end());
    return counter.Finish(buffer.data(), buffer.size());
}

// The figures of text fed in pieces equal those of the whole text, on every
// variant, in every split, whatever the pieces' sizes. One counter counts
// every feed, one text after another. Single bytes only up to `byteUpTo`
// bytes of text (a feed a byte is slow on texts of megabytes); with
// everyCut, also two pieces cut at every byte.
void ExpectPiecesAgree(const std::string& text, CountMode mode, const std::string& what,
                       std::size_t byteUpTo, bool everyCut) {
    for (const SearchVariant* v : RunnableVariants()) {
        LineCounter counter(*v, mode, LineSplit::kFull);
        for (LineSplit split : {LineSplit::kFull, LineSplit::kComments, LineSplit::kLines}) {
            LineFigures whole = CountLineFiguresWith(*v, text.data(), text.size(), mode, split);
            for (std::size_t piece : kPieceSizes) {
                if (piece <= 2 && piece != kRandomPieces && text.size() > byteUpTo) continue;
                LineFigures f = CountInPieces(counter, text, piece, mode, split);
                ASSERT_TRUE(SameFigures(f, whole))
                    << v->name << ", pieces of " << piece << ", split " << int(split) << ", mode "
                    << int(mode) << ": " << Shown(f) << " against " << Shown(whole) << ", " << what;
            }
        }
        // Two pieces, split at every byte of a short text.
        if (!everyCut) continue;
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            counter.Start(mode, LineSplit::kFull);
            counter.Feed(text.data(), cut);
            LineFigures f = counter.Finish(text.data() + cut, text.size() - cut);
            LineFigures whole =
                CountLineFiguresWith(*v, text.data(), text.size(), mode, LineSplit::kFull);
            ASSERT_TRUE(SameFigures(f, whole))
                << v->name << ", cut at " << cut << ", mode " << int(mode) << ": " << Shown(f)
                << " against " << Shown(whole) << ", " << what;
        }
    }
}

// The figures of text under mode: the entry points, every variant in every
// split, and the reference.
void ExpectFigures(const std::string& text, CountMode mode, std::int64_t lines,
                   std::int64_t comment, std::int64_t blank, const std::string& what) {
    const auto l = static_cast<std::uint64_t>(lines);
    const auto c = static_cast<std::uint64_t>(comment);
    const auto b = static_cast<std::uint64_t>(blank);
    EXPECT_EQ(Count(text, mode, false), lines) << what;
    EXPECT_EQ(Count(text, mode, true), lines - comment) << what;
    LineFigures f = CountLineFigures(text.data(), text.size(), mode, LineSplit::kFull);
    EXPECT_EQ(f.lines, l) << what;
    EXPECT_EQ(f.comment, c) << what;
    EXPECT_EQ(f.blank, b) << what;
    for (const SearchVariant* v : RunnableVariants()) {
        const char* p = text.data();
        std::size_t n = text.size();
        std::string where = std::string(v->name) + ", " + what;
        LineFigures full = CountLineFiguresWith(*v, p, n, mode, LineSplit::kFull);
        EXPECT_EQ(full.lines, l) << where;
        EXPECT_EQ(full.comment, c) << where;
        EXPECT_EQ(full.blank, b) << where;
        LineFigures comments = CountLineFiguresWith(*v, p, n, mode, LineSplit::kComments);
        EXPECT_EQ(comments.lines, l) << where;
        EXPECT_EQ(comments.comment, c) << where;
        EXPECT_EQ(comments.blank, 0u) << where;
        LineFigures only = CountLineFiguresWith(*v, p, n, mode, LineSplit::kLines);
        EXPECT_EQ(only.lines, l) << where;
        EXPECT_EQ(only.comment, 0u) << where;
        EXPECT_EQ(only.blank, 0u) << where;
    }
    ExpectPiecesAgree(text, mode, what, 2u << 20, text.size() <= 300);
    test::ReferenceFigures r = test::ReferenceFiguresOf(text, mode);
    EXPECT_EQ(r.lines, lines) << "reference, " << what;
    EXPECT_EQ(r.comment, comment) << "reference, " << what;
    EXPECT_EQ(r.blank, blank) << "reference, " << what;
    if (mode == kCStyle) {
        test::ReferenceFigures w = test::WindowScanFigures(text);
        EXPECT_EQ(w.lines, lines) << "window scan, " << what;
        EXPECT_EQ(w.comment, comment) << "window scan, " << what;
        EXPECT_EQ(w.blank, blank) << "window scan, " << what;
    }
}

void ExpectCase(const LineCase& c, CountMode mode) {
    ExpectFigures(c.input, mode, c.clear, c.clear - c.set, c.blank,
                  "mode " + ModeName(mode) + ": \"" + c.input + "\"");
}

TEST(CountLineFigures, CStyleRule) {
    const LineCase cases[] = {
        {"", 1, 1, 1},
        {"a", 1, 1, 0},
        {"a\n", 2, 2, 1},
        {"a\n\n", 3, 3, 2},
        {" \t\n", 2, 2, 2},
        {"/* x */\n", 2, 1, 1},
        {"/* x */\r\n", 2, 1, 1},
        {"x /* y */\n", 2, 2, 1},
        {"x /* y */\r\n", 2, 2, 1},
        {"/* y */ x\n", 2, 2, 1},
        {"/* y */ x\r\n", 2, 2, 1},
        {"x /* y */ z\n", 2, 2, 1},
        {"x /* y */ z\r\n", 2, 2, 1},
        {"/* a */ /* b */\n", 2, 1, 1},
        {"/* a */ /* b */\r\n", 2, 1, 1},
        {"/* a */ /* b */", 1, 0, 0},
        {"/* a\n b */\n", 3, 1, 1},
        {"/* a\r\n b */\r\n", 3, 1, 1},
        {"/* a\n b */ c\n", 3, 2, 1},
        {"/* a\r\n b */ c\r\n", 3, 2, 1},
        {"x /* a\n b */\n", 3, 2, 1},
        {"x /* a\n b */ c\n", 3, 3, 1},
        {"// x\n", 2, 1, 1},
        {"// x\r\n", 2, 1, 1},
        {"  // x\n", 2, 1, 1},
        {"x // y\n", 2, 2, 1},
        {"// x", 1, 0, 0},
        {"/* x */", 1, 0, 0},
        {"/* a */ // b\n", 2, 1, 1},
        {"// a /* b\nc\n", 3, 2, 1},
        {"//* a\nb\n", 3, 2, 1},
        {"/**/\n", 2, 1, 1},
        {"/*/ x */\n", 2, 1, 1},
        {"/* a/b */\n", 2, 1, 1},
        {"/* a // b */\n", 2, 1, 1},
        {"/*\n * a/b\n */\n", 4, 1, 1},
        {"/* a\nb\nc\n", 4, 0, 0},  // the last, empty line is inside the comment
        {"*// x\n", 2, 1, 1},
        {"s = \"/*\";\nx\n", 3, 1, 0},
        // Further cases of the same rule.
        {"\r", 1, 1, 0},             // a carriage return without a line feed is text
        {"// x\r", 1, 0, 0},         // ... unless it stands in a comment
        {"*\n", 2, 2, 1},            // a lone "*" is no text, no comment, and not blank
        {"/\n", 2, 2, 1},            // a lone "/" is text
        {"/* a */\x0C\n", 2, 2, 1},  // a form feed is text
        {"\n// a\n\n", 4, 3, 3},
        {"/*\n\n*/\n", 4, 1, 1},  // an empty line inside a block comment is a comment line
        {"**/\n", 2, 2, 1},       // "*/" outside a comment closes nothing; "/" is text
        {"/***/ x\n", 2, 2, 1},
        {"a; b' c\n;\n'\n", 4, 4, 1},  // the other rules' comment bytes are text here
        {"\x95\x5C // \x95\x5C\n", 2, 2, 1},
        // Blank lines.
        {"\r\n", 2, 2, 2},  // the line-end carriage return is blank
        {"\r\r\n", 2, 2, 1},
        {" \t \r\n\t\n", 3, 3, 3},
        {"\x0C\n", 2, 2, 1},
        {"\t", 1, 1, 1},
        {"x\n  ", 2, 2, 1},
        {"/**/\n\n", 3, 2, 2},
        {"  /*\n   \n  */\n", 4, 1, 1},  // blanks inside a comment: comment lines
        {"  /*\r\n \t\r\n*/  \r\n  \r\n", 5, 2, 2},
        {"// a\n  \n", 3, 2, 2},
        // The "/" of a "*/" starts nothing; the "*" of "/*" ends nothing.
        {"/* a */* b\n", 2, 2, 1},
        {"/* a *//b\n", 2, 2, 1},
        {"/* a *//\n", 2, 2, 1},
        {"/* a *//* b */\n", 2, 1, 1},
        {"/*/ a\n*/\n", 3, 1, 1},
        {"x //* a */ y\n", 2, 2, 1},
        {"/* // */ x\n", 2, 2, 1},
        {"// /* \n x */\n", 3, 2, 1},
    };
    for (const LineCase& c : cases) ExpectCase(c, kCStyle);
}

TEST(CountLineFigures, SemicolonAndApostropheRules) {
    const LineCase cases[] = {
        {"; x\n", 2, 1, 1},
        {"\t;x\n", 2, 1, 1},
        {"x ; y\n", 2, 2, 1},
        {"; a\n; b\n", 3, 1, 1},
        {";;\n", 2, 1, 1},
        {";", 1, 0, 0},
        {"x\n;", 2, 1, 0},
        {"\r;x\n", 2, 2, 1},
        {"; a\r\n\r\nx\r\n", 4, 3, 2},
        {"/* a */\n// b\n", 3, 3, 1},  // the C-style delimiters are text here
        {"", 1, 1, 1},
        {" \t\r\n\r\r\n", 3, 3, 2},
        {"  ;\r\n  \r\n", 3, 2, 2},
    };
    const struct {
        CountMode mode;
        char commentByte;
    } rules[] = {{kSemicolon, ';'}, {kApostrophe, '\''}};
    for (const auto& rule : rules) {
        for (const LineCase& c : cases) {
            LineCase ruled = c;
            for (char& b : ruled.input) {
                if (b == ';') b = rule.commentByte;
            }
            ExpectCase(ruled, rule.mode);
        }
    }
    // Under the semicolon rule the apostrophe is text, and the other way round.
    EXPECT_EQ(Count("' x\n", kSemicolon, true), 2);
    EXPECT_EQ(Count("; x\n", kApostrophe, true), 2);
}

// A mode without a comment rule still tells blank lines.
TEST(CountLineFigures, ModeWithoutCommentRule) {
    const LineCase cases[] = {
        {"", 1, 1, 1},
        {"; x\n// y\n\n", 4, 4, 2},
        {" \r\n\tx\r\n", 3, 3, 2},
    };
    for (const LineCase& c : cases) ExpectCase(c, kNoRule);
}

TEST(CountLineFigures, ScansPastNulBytes) {
    std::string s("a\0\n\0// b\n", 9);
    EXPECT_EQ(Count(s, kCStyle, false), 3);
    EXPECT_EQ(Count(s, kCStyle, true), 3);  // NUL is text, so the second line counts
    ExpectFigures(s, kCStyle, 3, 0, 1, "NUL");
}

// The same texts one after another and again: no count leaves anything
// behind for the next (an open comment, a UTF-16 mark).
TEST(CountLineFigures, OneCountAfterAnother) {
    const struct {
        std::string text;
        std::uint64_t lines;
        std::uint64_t comment;
        std::uint64_t blank;
    } cases[] = {
        {"/* a\n", 2, 2, 0}, {"b */\n", 2, 0, 1},
        {"// c", 1, 1, 0},   {std::string("\xFF\xFE/\0*\0", 6), 1, 1, 0},  // "/*" in UTF-16 units
        {"x\n", 2, 0, 1},
    };
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : cases) {
            LineFigures f =
                CountLineFigures(c.text.data(), c.text.size(), kCStyle, LineSplit::kFull);
            test::ReferenceFigures r = test::ReferenceFiguresOf(c.text, kCStyle);
            const std::string what =
                "round " + std::to_string(round) + ", case " + std::to_string(&c - cases);
            EXPECT_EQ(f.lines, c.lines) << what;
            EXPECT_EQ(f.comment, c.comment) << what;
            EXPECT_EQ(f.blank, c.blank) << what;
            EXPECT_EQ(static_cast<std::int64_t>(f.comment), r.comment) << what;
            EXPECT_EQ(static_cast<std::int64_t>(f.blank), r.blank) << what;
        }
    }
}

// With pieces set, the text fed in pieces too (ExpectPiecesAgree).
void ExpectAgreesWithReference(const std::string& text, const std::string& what,
                               bool pieces = true) {
    for (CountMode mode : {kCStyle, kSemicolon, kApostrophe, kNoRule}) {
        test::ReferenceFigures r = test::ReferenceFiguresOf(text, mode);
        for (const SearchVariant* v : RunnableVariants()) {
            LineFigures f =
                CountLineFiguresWith(*v, text.data(), text.size(), mode, LineSplit::kFull);
            ASSERT_EQ(static_cast<std::int64_t>(f.lines), r.lines)
                << v->name << ", mode " << ModeName(mode) << ", " << what;
            ASSERT_EQ(static_cast<std::int64_t>(f.comment), r.comment)
                << v->name << ", mode " << ModeName(mode) << ", " << what;
            ASSERT_EQ(static_cast<std::int64_t>(f.blank), r.blank)
                << v->name << ", mode " << ModeName(mode) << ", " << what;
            LineFigures c =
                CountLineFiguresWith(*v, text.data(), text.size(), mode, LineSplit::kComments);
            ASSERT_EQ(c.comment, f.comment)
                << v->name << ", mode " << ModeName(mode) << ", " << what;
        }
        if (pieces) ExpectPiecesAgree(text, mode, what, 4096, false);
    }
    ASSERT_EQ(Count(text, kCStyle, true), test::ReferenceCStyleLines(text)) << what;
    test::ReferenceFigures r = test::ReferenceFiguresOf(text, kCStyle);
    test::ReferenceFigures w = test::WindowScanFigures(text);
    ASSERT_EQ(w.lines, r.lines) << "window scan, " << what;
    ASSERT_EQ(w.comment, r.comment) << "window scan, " << what;
    ASSERT_EQ(w.blank, r.blank) << "window scan, " << what;
}

// Random texts from the bytes that matter, against the line-by-line reference.
TEST(CountLineFigures, AgreesWithTheReferenceOnRandomText) {
    const char alphabet[] = {'/', '*', '\n', '\r', ' ', '\t', 'x', ';', '\'', '\0', '\x95', '\x5C'};
    const char* const marks[] = {"", "", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"};
    std::mt19937 rng(1222);
    for (int round = 0; round < 20000; ++round) {
        std::string text = marks[rng() % 5];
        // Short texts, and texts across the scanner's 64-byte windows.
        std::size_t length = round % 4 == 0 ? rng() % 300 : rng() % 24;
        for (std::size_t i = 0; i < length; ++i) text += alphabet[rng() % sizeof alphabet];
        // One text in five in pieces: enough of every kind, in the time
        // of a sanitizer build.
        ExpectAgreesWithReference(text, text, round % 5 == 0);
        if (HasFatalFailure()) return;
    }
}

// Comments and code lines longer than the scanner's 64-byte windows.
TEST(CountLineFigures, LongRunsCrossWindows) {
    const std::string longText(300, 'x');
    const struct {
        std::string input;
        std::int64_t lines;
        std::int64_t set;
        std::int64_t blank;
    } cases[] = {
        {"// " + longText, 1, 0, 0},
        {"// " + longText + "\n" + longText, 2, 1, 0},
        {"/* " + longText + "\n" + longText + " */\n", 3, 1, 1},
        {"/* " + longText, 1, 0, 0},
        {longText + " /* " + longText + " */\n", 2, 2, 1},
        {std::string(130, ' ') + "// x\r\n" + std::string(63, ' ') + "\r\n", 3, 2, 2},
        {std::string(200, ' ') + "\r\n" + std::string(63, '\t') + "\r", 2, 2, 1},
    };
    for (const auto& c : cases) {
        ExpectFigures(c.input, kCStyle, c.lines, c.lines - c.set, c.blank,
                      std::to_string(c.input.size()) + " bytes");
    }
}

// Files of short lines: every lane of the vector line-feed count fills up.
TEST(CountLineFigures, DenseFilesOnEveryVariant) {
    const struct {
        std::string input;
        CountMode mode;
        std::int64_t lines;
        std::int64_t comment;
        std::int64_t blank;
    } cases[] = {
        {std::string(8192, '\n'), kCStyle, 8193, 0, 8193},
        {test::Repeat("int a = b + c;\r\n", 1024), kCStyle, 1025, 0, 1},
        {test::Repeat("\t0xFF,\r\n", 4096), kCStyle, 4097, 0, 1},
        {std::string(1 << 20, '\n'), kCStyle, (1 << 20) + 1, 0, (1 << 20) + 1},
        {test::Repeat("\r\n", 1 << 19), kCStyle, (1 << 19) + 1, 0, (1 << 19) + 1},
        {test::Repeat("// x\r\n", 50000), kCStyle, 50001, 50000, 1},
        {test::Repeat("/* a */\n", 30000), kCStyle, 30001, 30000, 1},
        {"/*" + std::string(1 << 20, '\n') + "*/", kCStyle, (1 << 20) + 1, (1 << 20) + 1, 0},
        {test::Repeat("; x\r\n", 40000), kSemicolon, 40001, 40000, 1},
        {test::Repeat("'\n", 40000), kApostrophe, 40001, 40000, 1},
        {test::Repeat(" \r\n", 40000), kApostrophe, 40001, 0, 40001},
    };
    for (const auto& c : cases) {
        ExpectFigures(c.input, c.mode, c.lines, c.comment, c.blank,
                      std::to_string(c.input.size()) + " bytes, mode " + ModeName(c.mode));
    }
}

// Every line width from 1 to 70 bytes, on every variant, against the
// line-by-line reference.
TEST(CountLineFigures, FixedWidthLinesOnEveryVariant) {
    for (bool crlf : {false, true}) {
        for (std::size_t width = crlf ? 2 : 1; width <= 70; ++width) {
            std::string text = test::FixedWidthLines(width, crlf, 64 << 10);
            ExpectAgreesWithReference(text, "width " + std::to_string(width));
            EXPECT_EQ(Count(text, kCStyle, false),
                      static_cast<std::int64_t>(text.size() / width) + 1);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(CountLineFigures, RandomTextsOfSeveralMegabytesOnEveryVariant) {
    const char alphabet[] = {'\n', '/', '*', ' ', '\r', 'x', ';', '\'', '\t', '\0'};
    const std::size_t sizes[] = {8 << 10, 300000, 3 << 20};
    std::uint32_t seed = 90;
    for (std::size_t size : sizes) {
        for (std::size_t letters : {3u, 6u, 10u}) {
            std::string text = test::RandomText(seed++, size, alphabet, letters);
            ExpectAgreesWithReference(text, std::to_string(size) + " bytes");
            if (HasFatalFailure()) return;
        }
    }
}

const char kLittleMark[] = "\xFF\xFE";
const char kBigMark[] = "\xFE\xFF";
const char kUtf8Mark[] = "\xEF\xBB\xBF";

// UTF-16 texts, each counted with the little- and the big-endian mark.
TEST(CountLineFigures, Utf16TextsCountUnits) {
    const struct {
        std::u16string units;
        bool oddByte;  // one byte (0x0A) after the last unit
        CountMode mode;
        std::int64_t lines;
        std::int64_t set;
        std::int64_t blank;
    } cases[] = {
        {u"", false, kCStyle, 1, 1, 1},          // the mark alone
        {u"", true, kCStyle, 1, 1, 0},           // the odd byte is text, no line feed
        {u"\u4E0A\n", false, kCStyle, 2, 2, 1},  // 上: its little-endian bytes hold 0x0A
        {u"\u4E0A\u4E0A\u4E0A", false, kCStyle, 1, 1, 0},
        {u"\u200A\u0A20\u0A0A\u0D0A\u0A0D", false, kCStyle, 1, 1, 0},  // U+xx0A, U+0Axx
        {u"a\r\nb\r\n", false, kCStyle, 3, 3, 1},
        {u"a\nb\n", false, kCStyle, 3, 3, 1},
        {u"// \u4E0A\r\n\u4E0A\r\n", false, kCStyle, 3, 2, 1},
        {u"  \t// x\r\n", false, kCStyle, 2, 1, 1},
        {u"/* \u4E0A\n\u4E0A */\n", false, kCStyle, 3, 1, 1},
        {u"/*\r\n\r\n*/", false, kCStyle, 3, 0, 0},
        {u"x /* a */\r\n", false, kCStyle, 2, 2, 1},
        {u"\u2F2F x\n", false, kCStyle, 2, 2, 1},          // its bytes are "//", the unit is text
        {u"/\u2A00 x */\n", false, kCStyle, 2, 2, 1},      // no "*" after the "/"
        {u"/\u002A x \u2A2F\n", false, kCStyle, 2, 0, 0},  // an unclosed "/*"
        {u"// x\r", false, kCStyle, 1, 0, 0},
        {u"\r", false, kCStyle, 1, 1, 0},
        {u"\u000D\u0A00\u000A", false, kCStyle, 2, 2, 1},  // no line-end CR: text
        {u"//", true, kCStyle, 1, 0, 0},                   // the odd byte inside the comment
        {u"x\n", true, kCStyle, 2, 2, 0},                  // the odd byte a line of text
        {u"// x\n", true, kCStyle, 2, 1, 0},
        {u" \t\r\n\u3000\r\n\u0920\u2000", false, kCStyle, 3, 3, 1},  // only ASCII blanks are blank
        {u"; \u4E0A\r\n\u4E0A\r\n", false, kSemicolon, 3, 2, 1},
        {u"\t;\n\u3B00 x\n", false, kSemicolon, 3, 2, 1},  // 0x3B00 is no ";"
        {u";", true, kSemicolon, 1, 0, 0},
        {u"\n", true, kSemicolon, 2, 2, 1},
        {u"' \u4E0A\r\n", false, kApostrophe, 2, 1, 1},
        {u"\u2700\n\u0027\n", false, kApostrophe, 3, 2, 1},
        {u" \r\n\u0D20\r\n", false, kApostrophe, 3, 3, 2},
    };
    for (const auto& c : cases) {
        for (bool bigEndian : {false, true}) {
            std::string text = (bigEndian ? kBigMark : kLittleMark) +
                               test::Utf16Bytes(c.units, bigEndian) + (c.oddByte ? "\n" : "");
            std::string what = (bigEndian ? "BE " : "LE ") + std::to_string(c.units.size()) +
                               " units, mode " + ModeName(c.mode) + ", case " +
                               std::to_string(&c - cases);
            ExpectFigures(text, c.mode, c.lines, c.lines - c.set, c.blank, what);
        }
    }
}

TEST(CountLineFigures, Utf8MarkIsNoText) {
    const LineCase cases[] = {
        {"", 1, 1, 1},
        {"\n", 2, 2, 2},
        {"// x\r\n", 2, 1, 1},
        {"/* a */", 1, 0, 0},
        {"\xEF\xBB\xBF", 1, 1, 0},  // a second mark is text
        {"\xE4\xB8\x8A // x\n", 2, 2, 1},
    };
    for (const LineCase& c : cases) {
        LineCase marked = c;
        marked.input = kUtf8Mark + c.input;
        ExpectCase(marked, kCStyle);
    }
    // The mark is not the first non-blank of a comment line.
    EXPECT_EQ(Count(std::string(kUtf8Mark) + "; x\n", kSemicolon, true), 1);
    EXPECT_EQ(Count(std::string(kUtf8Mark) + "' x\n", kApostrophe, true), 1);
    // Without the mark's last byte the bytes are text.
    EXPECT_EQ(Count("\xEF\xBB// x\n", kCStyle, true), 2);
    EXPECT_EQ(Count("\xFF// x\n", kCStyle, true), 2);
}

// Random UTF-16 texts of up to several MiB: every unit kind the rules react
// to, in both halves of a unit, against the line-by-line reference.
TEST(CountLineFigures, RandomUtf16TextsOnEveryVariant) {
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
                ExpectAgreesWithReference(text, std::to_string(units) + " units");
                if (HasFatalFailure()) return;
            }
        }
    }
}

// A resource script as Visual Studio writes it: UTF-16 little-endian with a
// mark, CR LF line ends, Japanese captions.
TEST(CountLineFigures, VisualStudioResourceScript) {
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
    ExpectFigures(text, kCStyle, 13, 4, 3, "resource script");
}

// Tokens and line ends across the border of two blocks of the scan (and of
// two batches of blocks), with the token's first unit on the last unit of a
// block, on the one before, and on the first of the next.
TEST(CountLineFigures, TokensAcrossBlockBorders) {
    const std::string pieces[] = {"//",          "/*",           "*/",      "/*/",
                                  "*//",         "*/*",          "/**/",    "\r\n",
                                  "// a /* b\n", "/* a // b */", "*/ x /*", "//\n/*"};
    const std::size_t borders[] = {kBlockUnits, 2 * kBlockUnits, 33 * kBlockUnits};
    for (const std::string& piece : pieces) {
        for (std::size_t border : borders) {
            for (std::size_t before : {2u, 1u, 0u}) {
                // Texts of code, inside a block comment, and inside a line
                // comment when the piece comes.
                for (const char* lead : {"x", "/*", "//"}) {
                    std::string text = lead;
                    text += std::string(border - before - text.size(), ' ');
                    text += piece + " y */ z\n/* w\n*/\n";
                    ExpectAgreesWithReference(text, "\"" + piece + "\" at " +
                                                        std::to_string(border - before) +
                                                        " after \"" + lead + "\"");
                    // The same units in UTF-16.
                    ExpectAgreesWithReference("\xFF\xFE" + test::WidenBytes(text, false),
                                              "UTF-16 \"" + piece + "\"");
                    if (HasFatalFailure()) return;
                }
            }
        }
    }
}

// A mark split across pieces is told once enough bytes came, or at the end;
// the units it gives, and the figures, are those of the whole text.
TEST(LineCounter, MarkAcrossPieces) {
    const struct {
        std::vector<std::string> pieces;  // the last one to Finish
        bool knownBeforeLast;
        TextUnits units;
        LineFigures figures;  // C-style rule
    } cases[] = {
        {{"\xFF", "\xFE", std::string("/\0/\0\n\0", 6)}, false, TextUnits::kUtf16Le, {2, 1, 1}},
        {{"\xFE", std::string("\xFF\0", 2), std::string("/\0/\0\n", 5)},
         true,
         TextUnits::kUtf16Be,
         {2, 1, 1}},
        {{"\xEF", "\xBB", "\xBF// x\n"}, false, TextUnits::kBytes, {2, 1, 1}},
        {{"\xEF\xBB", "\xBF"}, false, TextUnits::kBytes, {1, 0, 1}},
        {{"\xEF\xBB", ""}, false, TextUnits::kBytes, {1, 0, 0}},  // no mark: text
        {{"\xFF", "\xFE"}, false, TextUnits::kUtf16Le, {1, 0, 1}},
        {{"", "\xFE", ""}, false, TextUnits::kBytes, {1, 0, 0}},
        {{"\x95", "\x5C // \x95", "\x5C\r", "\n"}, true, TextUnits::kBytes, {2, 0, 1}},
    };
    LineCounter counter(kCStyle, LineSplit::kFull);
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) {
            std::string whole;
            for (const std::string& p : c.pieces) whole += p;
            const std::string what = "case " + std::to_string(&c - cases);
            counter.Start(kCStyle, LineSplit::kFull);
            for (std::size_t i = 0; i + 1 < c.pieces.size(); ++i) {
                counter.Feed(c.pieces[i].data(), c.pieces[i].size());
            }
            EXPECT_EQ(counter.MarkKnown(), c.knownBeforeLast) << what;
            LineFigures f = counter.Finish(c.pieces.back().data(), c.pieces.back().size());
            EXPECT_TRUE(counter.MarkKnown()) << what;
            EXPECT_EQ(counter.Units(), c.units) << what;
            EXPECT_TRUE(SameFigures(f, c.figures)) << Shown(f) << ", " << what;
            test::ReferenceFigures r = test::ReferenceFiguresOf(whole, kCStyle);
            EXPECT_EQ(static_cast<std::int64_t>(f.lines), r.lines) << what;
            EXPECT_EQ(static_cast<std::int64_t>(f.comment), r.comment) << what;
            EXPECT_EQ(static_cast<std::int64_t>(f.blank), r.blank) << what;
        }
    }
}

}  // namespace
}  // namespace lm
