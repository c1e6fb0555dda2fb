#include "tests/common/reference_generated.h"

#include <vector>

#include "tests/common/reference_counter.h"

namespace lm::test {
namespace {

using Units = std::vector<std::uint32_t>;

// Each line's units, its line feed left off; the last line is what follows
// the last line feed.
std::vector<Units> Lines(const Units& units) {
    std::vector<Units> lines(1);
    for (std::uint32_t u : units) {
        if (u == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(u);
        }
    }
    return lines;
}

// A line as lower-case ASCII; any other unit becomes "?" (in no keyword).
std::string Lowered(const Units& line) {
    std::string s;
    for (std::uint32_t u : line) {
        char c = u < 0x80 ? static_cast<char>(u) : '?';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        s += c;
    }
    return s;
}

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

std::string WithoutLeadingBlanks(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && Blank(s[i])) ++i;
    return s.substr(i);
}

bool IsWord(const std::string& s, const std::string& word) {
    if (s.compare(0, word.size(), word) != 0) return false;
    return s.size() == word.size() || Blank(s[word.size()]) || s[word.size()] == '\r';
}

bool IsBegin(const std::string& s) {
    return IsWord(s, "begin") || IsWord(s, "beginproperty");
}

bool IsEnd(const std::string& s) {
    return IsWord(s, "end") || IsWord(s, "endproperty");
}

bool IsObject(const std::string& s) {
    return s.size() > 6 && s.compare(0, 6, "object") == 0 && (Blank(s[6]) || s[6] == '=');
}

bool IsAttribute(const std::string& s) {
    if (s.size() <= 9 || s.compare(0, 9, "attribute") != 0 || !Blank(s[9])) return false;
    return WithoutLeadingBlanks(s.substr(9)).compare(0, 3, "vb_") == 0;
}

}  // namespace

std::int64_t ReferenceHeaderLines(const std::string& text) {
    std::vector<Units> lines = Lines(ReferenceUnits(text));
    std::vector<std::string> s;
    for (const Units& line : lines) s.push_back(WithoutLeadingBlanks(Lowered(line)));
    if (!IsWord(Lowered(lines[0]), "version")) return 0;
    std::size_t n = lines.size();
    std::size_t i = 1;
    while (i < n && IsObject(s[i])) ++i;
    std::size_t end = i;
    if (i < n && IsBegin(s[i])) {
        int depth = 0;
        for (; i < n; ++i) {
            if (IsBegin(s[i])) ++depth;
            if (IsEnd(s[i]) && --depth == 0) break;
        }
        // A block that never closes runs to the end, its empty last line too.
        if (i == n) return static_cast<std::int64_t>(n);
        end = ++i;
    }
    while (i < n && IsAttribute(s[i])) end = ++i;
    return static_cast<std::int64_t>(end);
}

bool ReferenceHasMarker(const std::string& text) {
    std::vector<Units> lines = Lines(ReferenceUnits(text));
    std::string start;
    for (std::size_t i = 0; i < lines.size() && i < kMarkerLines; ++i) {
        start += Lowered(lines[i]) + "\n";
    }
    auto has = [&](const char* marker) {
        return start.find(Lowered(Units(marker, marker + std::string(marker).size()))) !=
               std::string::npos;
    };
    for (const GeneratedRow& row : kGeneratedRows) {
        if (row.sign == GeneratedSign::kMarker && has(row.text)) return true;
        if (row.sign == GeneratedSign::kMarkerPair && has(row.text) && has(row.also)) return true;
    }
    return false;
}

std::int64_t ReferenceGeneratedLines(const std::string& text, GeneratedTest test, CountMode mode) {
    Units units = ReferenceUnits(text);
    std::int64_t all = static_cast<std::int64_t>(Lines(units).size());
    if (test == GeneratedTest::kNone) return 0;
    if (test == GeneratedTest::kWholeByName || ReferenceHasMarker(text)) return all;
    if (test != GeneratedTest::kDesigner) return 0;
    std::int64_t header = ReferenceHeaderLines(text);
    if (header == 0) return 0;
    if (header == all) {
        ReferenceFigures f = ReferenceFiguresOfUnits(units, mode);
        return f.lines - f.comment - f.blank;
    }
    // The text up to the line feed that ends the header's last line: a
    // prefix of it, so each of its lines is classified as in the whole
    // text, and the empty line after it is never one of code.
    Units region;
    std::int64_t lineFeeds = 0;
    for (std::uint32_t u : units) {
        region.push_back(u);
        if (u == '\n' && ++lineFeeds == header) break;
    }
    ReferenceFigures f = ReferenceFiguresOfUnits(region, mode);
    return f.lines - f.comment - f.blank;
}

}  // namespace lm::test
