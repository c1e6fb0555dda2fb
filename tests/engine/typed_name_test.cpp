#include "engine/typed_name.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(TypedName, LeavesOutBlanksAndQuotesAround) {
    const struct {
        const char* typed;
        const char* name;
    } cases[] = {
        {"a.c", "a.c"},
        {"  a.c\t ", "a.c"},
        {"\"C:\\a b\\p.dsp\"", "C:\\a b\\p.dsp"},
        {" \t\"C:\\a b\\p.dsp\"  ", "C:\\a b\\p.dsp"},
        {"\" C:\\p.dsp \"", "C:\\p.dsp"},
        // Up to the closing quote; an unclosed one runs to the end.
        {"\"a.c\" b.c", "a.c"},
        {"\"a.c", "a.c"},
        {"\"\"", ""},
        {"\"", ""},
        {"   ", ""},
        {"", ""},
        // Blanks and quotes inside the name stay.
        {"C:\\My Files\\a.c", "C:\\My Files\\a.c"},
        {"a\"b.c", "a\"b.c"},
        // Second bytes of 0x5C (表, 能, ソ) end nothing and start nothing.
        {" \"表\\能\\ソ\" ", "表\\能\\ソ"},
        {"表\t", "表"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypedName(c.typed), c.name) << c.typed;
}

}  // namespace
}  // namespace lm
