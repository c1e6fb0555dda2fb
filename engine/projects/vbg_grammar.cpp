/*
 * Walks a project group line by line and yields the path after the first "=" when the key before
 * it is Project or StartupProject; lines without "=", such as the header, are skipped.
 */
#include "engine/projects/vbg_grammar.h"

#include <cstring>

#include "support/text.h"

namespace lm {
namespace {

// The key is not trimmed, so "Project " with a space before the "=" is no match.
bool IsGroupKey(std::string_view key) {
    for (std::string_view name :
         {std::string_view("Project"), std::string_view("StartupProject")}) {
        if (key.size() != name.size()) continue;
        std::size_t i = 0;
        while (i < key.size() && AsciiUpper(key[i]) == AsciiUpper(name[i])) ++i;
        if (i == key.size()) return true;
    }
    return false;
}

}  // namespace

GrammarOutcome ScanVbg(const char* text, std::size_t size, const TextSink& sink) {
    std::size_t at = 0;
    while (at < size) {
        const void* lf = std::memchr(text + at, '\n', size - at);
        std::size_t end =
            lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - text);
        std::string_view line(text + at, end - at);
        // For a last line without a line feed this is size + 1, which ends the loop.
        at = end + 1;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || !IsGroupKey(line.substr(0, equals))) continue;
        // A later "=" stays in the path, and so do spaces.
        std::string_view path = UpToNul(line.substr(equals + 1));
        if (!path.empty() && path.back() == '\r') path.remove_suffix(1);
        if (path.empty()) continue;
        if (GrammarOutcome r = sink.Yield(path); r != GrammarOutcome::kOk) return r;
    }
    return GrammarOutcome::kOk;
}

}  // namespace lm
