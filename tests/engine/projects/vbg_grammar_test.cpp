/*
 * Checks that ScanVbg reports the paths of the Project and StartupProject lines of a Visual Basic
 * group in file order, whatever the case of the key.
 */
#include "engine/projects/vbg_grammar.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/engine/projects/grammar_run.h"

namespace lm {
namespace {

using test::Values;

Values Scan(const std::string& text) {
    Values values;
    TextSink sink = test::CollectInto(&values);
    EXPECT_EQ(test::RunOnExactCopy(
                  text, [&](const char* t, std::size_t n) { return ScanVbg(t, n, sink); }),
              GrammarOutcome::kOk);
    return values;
}

TEST(ScanVbg, ReadsEveryGroupProject) {
    // Bytes pass through unchanged, including 5C as the second byte of a Shift-JIS character. A
    // NUL ends the text, so what follows it is not read. The cases that hold one give their
    // length, 17 and 16 bytes, because a std::string built from the bare literal would stop at the
    // NUL.
    struct Case {
        std::string text;
        Values values;
    } cases[] = {
        {"VBGROUP 5.0\r\nStartupProject=app\\app.vbp\r\nProject=..\\lib\\lib.vbp\r\n",
         {"app\\app.vbp", "..\\lib\\lib.vbp"}},
        {"project=a.vbp\nSTARTUPPROJECT=b.vbp\n", {"a.vbp", "b.vbp"}},
        {"Project=\x95\x5C\\\x94\x5C.vbp\r\n", {"\x95\x5C\\\x94\x5C.vbp"}},
        {"Project=a b.vbp", {"a b.vbp"}},
        {"Project=a.vbp\r", {"a.vbp"}},
        // Keys whole, at the start of the line; empty paths passed over.
        {"Project =a.vbp\r\n Project=b.vbp\r\nProjects=c.vbp\r\nX=Project=d.vbp\r\n", {}},
        {"Project=\r\nProject=e.vbp\r\n", {"e.vbp"}},
        {std::string("Project=a\0b.vbp\r\n", 17), {"a"}},
        {std::string("Project=a.vbp\r\0x", 16), {"a.vbp"}},
        {"Project", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Scan(c.text), c.values) << c.text;
}

}  // namespace
}  // namespace lm
