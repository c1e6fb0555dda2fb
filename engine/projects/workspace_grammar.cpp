// A workspace names each project on an entry line:
//   Project: "name"=path\to\name.dsp - Package Owner=<4>
// A "#" hides the rest of its line. Each project's dependency block also
// holds the word Project; the search for the name's opening quote then runs
// on to the next entry's name, so every project is read once.
#include "engine/projects/byte_scan.h"
#include "engine/projects/grammars.h"

namespace lm {

GrammarOutcome ScanWorkspace(const char* text, std::size_t size, const ValueSink& sink) {
    bool comment = false;
    std::size_t pos = 0;
    while (pos < size) {
        char b = text[pos];
        if (b == '\n') {
            comment = false;
        } else if (b == '#') {
            comment = true;
        } else if (!comment && b == 'P' && scan::StartsWith(text, pos, size, "Project")) {
            std::size_t at = pos + 7;
            if (at < size && text[at] == ':') ++at;
            // An entry that the end of the text cuts short names no project.
            std::size_t open = scan::Find(text, at, size, '"');
            if (open + 1 >= size) break;
            // The byte after the opening quote belongs to the name, even a quote.
            std::size_t close = scan::Find(text, open + 2, size, '"');
            if (close >= size) break;
            std::size_t equals = scan::Find(text, close + 1, size, '=');
            if (equals >= size) break;
            at = scan::SkipBlanks(text, equals + 1, size);
            std::size_t begin;
            std::size_t terminator;
            if (at < size && text[at] == '"') {
                begin = at + 1;
                terminator = scan::Find(text, begin, size, '"');
                if (terminator >= size) break;
            } else {
                begin = at;
                terminator = begin;
                while (terminator < size && !scan::IsSpace(text[terminator])) ++terminator;
            }
            if (terminator > begin) {
                GrammarOutcome r = scan::YieldRange(sink, text, begin, terminator);
                if (r != GrammarOutcome::kOk) return r;
            }
            pos = terminator + 1;
            continue;
        }
        ++pos;
    }
    return GrammarOutcome::kOk;
}

}  // namespace lm
