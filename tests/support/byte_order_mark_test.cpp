#include "support/byte_order_mark.h"

#include <gtest/gtest.h>
#include <string>

namespace lm {
namespace {

TEST(ByteOrderMark, TellsEachMarkFromText) {
    const struct {
        std::string text;
        ByteOrderMark mark;
        std::size_t size;
    } cases[] = {
        {"", ByteOrderMark::kNone, 0},
        {"\xFF", ByteOrderMark::kNone, 0},  // shorter than a mark
        {"\xFF\xFE", ByteOrderMark::kUtf16Le, 2},
        {std::string("\xFF\xFE/\0", 4), ByteOrderMark::kUtf16Le, 2},
        {"\xFE\xFF", ByteOrderMark::kUtf16Be, 2},
        {std::string("\xFE\xFF\0/", 4), ByteOrderMark::kUtf16Be, 2},
        {"\xEF\xBB\xBF", ByteOrderMark::kUtf8, 3},
        {"\xEF\xBB\xBF// x", ByteOrderMark::kUtf8, 3},
        {"\xEF\xBB", ByteOrderMark::kNone, 0},  // a mark cut short is text
        {"\xEF\xBB\xBE", ByteOrderMark::kNone, 0},
        {"\xFE\xFE", ByteOrderMark::kNone, 0},
        {"\xFF\xFF", ByteOrderMark::kNone, 0},
        {" \xFF\xFE", ByteOrderMark::kNone, 0},  // only at the start
        {"\x95\x5C", ByteOrderMark::kNone, 0},   // 表 in code page 932
        {"int x;", ByteOrderMark::kNone, 0},
    };
    for (const auto& c : cases) {
        ByteOrderMark mark = ByteOrderMarkOf(c.text.data(), c.text.size());
        EXPECT_EQ(mark, c.mark) << &c - cases;
        EXPECT_EQ(ByteOrderMarkSize(mark), c.size) << &c - cases;
    }
}

// No look past size: a mark's bytes beyond the text's end are not read.
TEST(ByteOrderMark, ReadsNoMoreThanSize) {
    const char bytes[] = "\xEF\xBB\xBF\xFF\xFE";
    EXPECT_EQ(ByteOrderMarkOf(bytes, 2), ByteOrderMark::kNone);
    EXPECT_EQ(ByteOrderMarkOf(bytes + 3, 1), ByteOrderMark::kNone);
    EXPECT_EQ(ByteOrderMarkOf(bytes + 3, 2), ByteOrderMark::kUtf16Le);
}

}  // namespace
}  // namespace lm
