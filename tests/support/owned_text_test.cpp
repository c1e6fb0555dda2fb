/*
 * Checks what OwnedText holds after each call, successful or not: Assign and Append return 0 when
 * done and 1 when memory runs out. Text() is null while nothing is held, which callers can tell
 * from a held empty text. Failures come from AllocationFaults, which lasts as long as its scope.
 */
#include "support/owned_text.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/common/heap_faults.h"

namespace lm {
namespace {

TEST(OwnedText, HoldingNothingDiffersFromTheEmptyText) {
    OwnedText t;
    EXPECT_EQ(t.Text(), nullptr);
    ASSERT_EQ(t.Assign(""), 0);
    ASSERT_NE(t.Text(), nullptr);
    EXPECT_STREQ(t.Text(), "");
    t.Release();
    EXPECT_EQ(t.Text(), nullptr);
}

TEST(OwnedText, AppendToNothingAssigns) {
    OwnedText t;
    ASSERT_EQ(t.Append("ab"), 0);
    EXPECT_STREQ(t.Text(), "ab");
    ASSERT_EQ(t.Append("cd"), 0);
    ASSERT_EQ(t.Append(""), 0);
    EXPECT_STREQ(t.Text(), "abcd");
    ASSERT_EQ(t.Assign("x"), 0);
    EXPECT_STREQ(t.Text(), "x");
    EXPECT_EQ(t.Length(), 1u);
}

TEST(OwnedText, ManyAppendsBuildTheWholeText) {
    OwnedText t;
    std::string expected;
    // Pieces of 9 to 12 bytes add up to 58890, so the text must outgrow its block and be carried
    // over intact.
    for (int i = 0; i < 5000; ++i) {
        std::string piece = "file" + std::to_string(i) + ".c\r\n";
        ASSERT_EQ(t.Append(piece.c_str()), 0);
        expected += piece;
    }
    EXPECT_EQ(std::string(t.Text()), expected);
    EXPECT_EQ(t.Length(), expected.size());
}

TEST(OwnedText, FailedAppendKeepsWhatWasHeld) {
    OwnedText t;
    ASSERT_EQ(t.Assign("kept"), 0);
    std::string big(1000, 'x');  // more than the first block holds
    {
        // The inner scope ends the faults before the last Append, which needs to succeed.
        test::AllocationFaults faults(0);
        EXPECT_EQ(t.Append(big.c_str()), 1);
    }
    ASSERT_NE(t.Text(), nullptr);
    EXPECT_STREQ(t.Text(), "kept");
    EXPECT_EQ(t.Append("!"), 0);
    EXPECT_STREQ(t.Text(), "kept!");
}

TEST(OwnedText, FailedAssignHoldsNothing) {
    OwnedText t;
    test::AllocationFaults faults(0);
    EXPECT_EQ(t.Assign("a"), 1);
    EXPECT_EQ(t.Text(), nullptr);
}

TEST(OwnedText, TruncateShortens) {
    OwnedText t;
    ASSERT_EQ(t.Assign("abcdef"), 0);
    t.Truncate(3);
    EXPECT_STREQ(t.Text(), "abc");
    // A length beyond the end changes nothing.
    t.Truncate(10);
    EXPECT_STREQ(t.Text(), "abc");
}

}  // namespace
}  // namespace lm
