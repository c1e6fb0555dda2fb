// The line counter's figures (lines, comment lines, blank lines) on any
// bytes, in every mode and split, on every search variant this processor
// runs, against the reference counter and the earlier window scan. scripts/fuzz gives it inputs of
// up to 1 MiB and dense seeds of that size, past every batch of the counts.
//
// A first byte of 'L', 'B' or '8' stands for a UTF-16 little-endian, big-
// endian or UTF-8 mark before the rest, so that marked texts are as common
// as plain ones; any other input is counted as it is.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scan/byte_search.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan.h"
#include "tests/common/reference_counter.h"
#include "tests/common/window_scan.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

std::string Text(const std::uint8_t* data, std::size_t size) {
    const char* p = reinterpret_cast<const char*>(data);
    if (size == 0) return {};
    switch (p[0]) {
        case 'L':
            return "\xFF\xFE" + std::string(p + 1, size - 1);
        case 'B':
            return "\xFE\xFF" + std::string(p + 1, size - 1);
        case '8':
            return "\xEF\xBB\xBF" + std::string(p + 1, size - 1);
        default:
            return std::string(p, size);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = Text(data, size);
    const char* p = text.data();
    const std::size_t n = text.size();
    const lm::CountMode modes[] = {lm::CountMode::kCStyle, lm::CountMode::kSemicolon,
                                   lm::CountMode::kApostrophe, lm::CountMode::kNone};
    const std::vector<std::uint32_t> units = lm::test::ReferenceUnits(text);
    lm::test::ReferenceFigures want[4];
    for (int i = 0; i < 4; ++i) want[i] = lm::test::ReferenceFiguresOfUnits(units, modes[i]);
    // The scan over windows that the block scan replaced agrees too.
    const lm::test::ReferenceFigures window = lm::test::WindowScanFiguresOfUnits(units);
    FUZZ_CHECK(window.lines == want[0].lines && window.comment == want[0].comment &&
               window.blank == want[0].blank);
    // The dispatching entry points are one of the variants below.
    FUZZ_CHECK(lm::CountTextLines(p, n, lm::CountMode::kCStyle, true) ==
               want[0].lines - want[0].comment);
    FUZZ_CHECK(lm::CountLineFigures(p, n, lm::CountMode::kCStyle, lm::LineSplit::kFull).blank ==
               static_cast<std::uint64_t>(want[0].blank));
    for (const lm::SearchVariant* v : lm::CompiledSearchVariants()) {
        if (!lm::RunsHere(v->isa)) continue;
        for (int i = 0; i < 4; ++i) {
            const auto lines = static_cast<std::uint64_t>(want[i].lines);
            const auto comment = static_cast<std::uint64_t>(want[i].comment);
            const auto blank = static_cast<std::uint64_t>(want[i].blank);
            lm::LineFigures full =
                lm::CountLineFiguresWith(*v, p, n, modes[i], lm::LineSplit::kFull);
            FUZZ_CHECK(full.lines == lines && full.comment == comment && full.blank == blank);
            lm::LineFigures comments =
                lm::CountLineFiguresWith(*v, p, n, modes[i], lm::LineSplit::kComments);
            FUZZ_CHECK(comments.lines == lines && comments.comment == comment);
            // Fed in pieces whose sizes come from the text itself (1 to
            // 2 blocks and a half), each copied into one reused buffer.
            lm::LineCounter counter(*v, modes[i], lm::LineSplit::kFull);
            std::vector<char> piece;
            std::size_t at = 0;
            for (std::size_t k = 0; n > 0; ++k) {
                std::size_t step =
                    1 + static_cast<unsigned char>(p[k % n]) % (5 * lm::kBlockUnits / 2);
                if (step >= n - at) break;
                piece.assign(p + at, p + at + step);
                counter.Feed(piece.data(), step);
                at += step;
            }
            piece.assign(p + at, p + n);
            lm::LineFigures fed = counter.Finish(piece.data(), piece.size());
            FUZZ_CHECK(fed.lines == lines && fed.comment == comment && fed.blank == blank);
        }
        FUZZ_CHECK(lm::CountLineFiguresWith(*v, p, n, lm::CountMode::kCStyle, lm::LineSplit::kLines)
                       .lines == static_cast<std::uint64_t>(want[0].lines));
    }
    return 0;
}
