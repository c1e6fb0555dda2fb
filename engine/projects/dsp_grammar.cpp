// "SOURCE=" (upper case only, anywhere in a line), blanks, then the value:
// quoted up to the closing quote (line ends included), or unquoted up to the
// end of its line (a carriage return or a line feed).
#include "engine/projects/byte_scan.h"
#include "engine/projects/grammars.h"

namespace lm {

GrammarOutcome ScanDsp(const char* text, std::size_t size, const ValueSink& sink) {
    std::size_t i = 0;
    while (i < size) {
        i = scan::Find(text, i, size, 'S');
        if (i >= size) break;
        if (!scan::StartsWith(text, i, size, "SOURCE=")) {
            ++i;
            continue;
        }
        std::size_t at = scan::SkipBlanks(text, i + 7, size);
        std::size_t begin;
        std::size_t terminator;
        if (at < size && text[at] == '"') {
            begin = at + 1;
            terminator = scan::Find(text, begin, size, '"');
            if (terminator >= size) break;  // no closing quote: nothing
        } else {
            begin = at;
            terminator = begin;
            while (terminator < size && text[terminator] != '\r' && text[terminator] != '\n') {
                ++terminator;
            }
        }
        if (GrammarOutcome r = scan::YieldRange(sink, text, begin, terminator);
            r != GrammarOutcome::kOk)
            return r;
        i = terminator;
    }
    return GrammarOutcome::kOk;
}

}  // namespace lm
