/*
 * Pins down byte-wise text helpers: upper-casing, comparison of whole texts with or without case,
 * and a copy into a bounded buffer that returns 1 when it had to cut.
 */
#include "support/text.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(AsciiUpper, ChangesOnlyTheLowerCaseLetters) {
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        char expected = (b >= 0x61 && b <= 0x7A) ? static_cast<char>(b - 0x20) : c;
        EXPECT_EQ(AsciiUpper(c), expected) << "byte " << b;
    }
}

TEST(SameText, ComparesWholeTexts) {
    // The last two pairs lie just outside a to z: 0x60 and 0x7B differ from their partners by 0x20
    // as letters do, so folding by that bit alone would wrongly match them.
    struct Case {
        const char* a;
        const char* b;
        bool ignoreCase;
        bool equal;
    } cases[] = {
        {"", "", false, true},
        {"c", "C", true, true},
        {"c", "C", false, false},
        {"ab", "abc", true, false},
        {"abc", "ab", true, false},
        {"", "a", true, false},
        {"a", "", true, false},
        {"vcproj", "VCPROJ", true, true},
        // The second byte of a two-byte character is folded too.
        {"\x83\x61", "\x83\x41", true, true},
        {"\x83\x61", "\x83\x41", false, false},
        {"`", "@", true, false},
        {"{", "[", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SameText(c.a, c.b, c.ignoreCase), c.equal) << c.a << " / " << c.b;
    }
}

TEST(CopyTextBounded, CutsAndSaysSo) {
    char buffer[4];
    EXPECT_EQ(CopyTextBounded(buffer, sizeof buffer, "abc"), 0);
    EXPECT_STREQ(buffer, "abc");
    // Four bytes hold three characters and the terminator, so "abcd" loses its last letter.
    EXPECT_EQ(CopyTextBounded(buffer, sizeof buffer, "abcd"), 1);
    EXPECT_STREQ(buffer, "abc");
}

}  // namespace
}  // namespace lm
