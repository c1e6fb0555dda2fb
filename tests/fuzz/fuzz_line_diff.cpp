// The diff's lines and its line diff on any input: the input's first byte
// picks a rule and the options, the rest is split at its first NUL into an
// old and a new text. The lines kept are those the line counter shows, the
// figures add up to both sides' lines, and on texts of up to 400 lines the
// unchanged lines are a plain dynamic-programming LCS's; the work bound's
// fallback keeps the sums whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/diff/diff_lines.h"
#include "engine/diff/line_diff.h"
#include "engine/scan/line_scan.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::size_t PlainLcs(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    std::vector<std::size_t> row(b.size() + 1, 0), prev(b.size() + 1, 0);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            row[j] = a[i - 1] == b[j - 1] ? prev[j - 1] + 1
                                          : (prev[j] > row[j - 1] ? prev[j] : row[j - 1]);
        }
        std::swap(row, prev);
    }
    return prev[b.size()];
}

void CheckSums(const lm::LineDiffFigures& f, std::size_t n, std::size_t m) {
    FUZZ_CHECK(f.unchanged + f.changed + f.deleted == n);
    FUZZ_CHECK(f.unchanged + f.changed + f.added == m);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t options = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t rest = size - 1;
    const void* nul = std::memchr(text, '\0', rest);
    const std::size_t oldSize =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : rest / 2;
    const char* newText = text + oldSize + (nul != nullptr ? 1 : 0);
    const std::size_t newSize = rest - oldSize - (nul != nullptr ? 1 : 0);

    lm::LineRules rules;
    const lm::CountMode kModes[] = {lm::CountMode::kCStyle, lm::CountMode::kSemicolon,
                                    lm::CountMode::kApostrophe, lm::CountMode::kNone};
    rules.mode = kModes[options & 3];
    rules.dropComments = (options & 4) != 0;
    rules.dropBlank = (options & 8) != 0;
    rules.ignoreBlanks = (options & 16) != 0;

    lm::FileLines oldLines, newLines;
    lm::ReadFileLines(text, oldSize, rules, oldLines);
    lm::ReadFileLines(newText, newSize, rules, newLines);
    const char* texts[] = {text, newText};
    const std::size_t sizes[] = {oldSize, newSize};
    const lm::FileLines* read[] = {&oldLines, &newLines};
    for (int side = 0; side < 2; ++side) {
        lm::LineFigures f =
            lm::CountLineFigures(texts[side], sizes[side], rules.mode, lm::LineSplit::kFull);
        std::uint64_t shown =
            f.lines - (rules.dropComments ? f.comment : 0) - (rules.dropBlank ? f.blank : 0);
        FUZZ_CHECK(read[side]->Count() == shown);
    }

    lm::LineIds table;
    std::vector<std::uint32_t> a, b;
    table.Add(oldLines, a);
    table.Add(newLines, b);
    lm::LineDiffFigures f = lm::DiffLineIds(a.data(), a.size(), b.data(), b.size());
    CheckSums(f, a.size(), b.size());
    if (a.size() <= 400 && b.size() <= 400) {
        std::size_t lcs = PlainLcs(a, b);
        FUZZ_CHECK(f.capped || f.unchanged == lcs);
        lm::LineDiffFigures bounded =
            lm::DiffLineIdsWithin(a.data(), a.size(), b.data(), b.size(), options >> 5);
        CheckSums(bounded, a.size(), b.size());
        FUZZ_CHECK(bounded.unchanged <= lcs);
    }
    return 0;
}
