// Line by line, as Visual Studio reads a solution: each line's blanks at
// both ends are taken off first.
#include "engine/projects/sln_grammar.h"

#include <cstring>

#include "engine/projects/text_sink.h"
#include "support/text.h"

namespace lm {
namespace {

// The carriage return counts as a blank, so trimming a line that was cut at LF also takes off the
// CR of a CR LF ending.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// Reads a line piece by piece.
class Cursor {
  public:
    explicit Cursor(std::string_view line) : rest_(line) {}

    // Skips blanks before looking, so ="app" and = "app" read alike. On a mismatch the blanks are
    // gone but the other character stays, and a different one can still be tried.
    bool Take(char c) {
        rest_ = Trim(rest_);
        if (rest_.empty() || rest_.front() != c) return false;
        rest_.remove_prefix(1);
        return true;
    }

    // A value in double quotes; false when there is none.
    bool Quoted(std::string_view* value) {
        if (!Take('"')) return false;
        std::size_t close = rest_.find('"');
        if (close == std::string_view::npos) return false;
        *value = UpToNul(rest_.substr(0, close));
        rest_.remove_prefix(close + 1);
        return true;
    }

  private:
    std::string_view rest_;
};

// Project("{type}") = "name", "path", "{guid}"
bool ReadEntry(std::string_view line, SlnProject* entry) {
    // The line must start with "Project(", which ScanSln has checked; substr would throw on a
    // shorter one.
    Cursor c(line.substr(std::strlen("Project(")));
    *entry = SlnProject{};
    if (!c.Quoted(&entry->typeGuid) || !c.Take(')') || !c.Take('=') || !c.Quoted(&entry->name) ||
        !c.Take(',') || !c.Quoted(&entry->path)) {
        return false;
    }
    // The project's GUID is optional. When it is absent or not closed, the entry still counts and
    // projectGuid stays empty from the reset above.
    if (c.Take(',')) c.Quoted(&entry->projectGuid);
    entry->solutionFolder = SameAscii(entry->typeGuid, kSolutionFolderType);
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // compare clamps the length to what s has, so a line shorter than the prefix is simply
    // unequal.
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

GrammarOutcome ScanSln(const char* text, std::size_t size, const SlnSink& sink) {
    // True only between a ProjectSection(SolutionItems) line and the line that ends it; it is what
    // tells an item from any other line.
    bool inItems = false;
    std::size_t at = 0;
    while (at < size) {
        const void* lf = std::memchr(text + at, '\n', size - at);
        std::size_t end =
            lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - text);
        std::string_view line = Trim(std::string_view(text + at, end - at));
        // Without a final LF this becomes size + 1, which still ends the loop.
        at = end + 1;
        if (StartsWith(line, "Project(")) {
            // A new project closes the section too, so a lost EndProjectSection cannot turn later
            // lines into items.
            inItems = false;
            SlnProject entry;
            // An entry that does not parse is passed over and the scan goes on.
            if (ReadEntry(line, &entry) && sink.project != nullptr) {
                if (GrammarOutcome r = sink.project(sink.context, entry); r != GrammarOutcome::kOk)
                    return r;
            }
        } else if (line == "EndProject" || line == "EndProjectSection" || line == "Global") {
            inItems = false;
        } else if (StartsWith(line, "ProjectSection(")) {
            // Any other kind of section clears the flag, so its lines are not taken for files.
            inItems = StartsWith(line, "ProjectSection(SolutionItems)");
        } else if (inItems && !line.empty() && sink.solutionItem != nullptr) {
            // "README.txt = README.txt" gives "README.txt". Without an equals sign find returns
            // npos and the whole line is the item.
            std::string_view item = UpToNul(Trim(line.substr(0, line.find('='))));
            if (item.empty()) continue;
            if (GrammarOutcome r = sink.solutionItem(sink.context, item); r != GrammarOutcome::kOk)
                return r;
        }
    }
    return GrammarOutcome::kOk;
}

unsigned SlnFormatVersion(const char* text, std::size_t size) {
    std::size_t at = 0;
    std::string_view line;
    while (at < size && line.empty()) {
        const void* lf = std::memchr(text + at, '\n', size - at);
        std::size_t end =
            lf == nullptr ? size : static_cast<std::size_t>(static_cast<const char*>(lf) - text);
        line = Trim(std::string_view(text + at, end - at));
        at = end + 1;
    }
    constexpr std::string_view kHeader = "Microsoft Visual Studio Solution File, Format Version ";
    if (!StartsWith(line, kHeader)) return 0;
    line.remove_prefix(kHeader.size());
    unsigned major = 0;
    unsigned minor = 0;
    std::size_t i = 0;
    // Four digits at most keep major within 9999; a fifth one then fails the test for the point
    // and gives 0.
    for (; i < line.size() && i < 4 && line[i] >= '0' && line[i] <= '9'; ++i) {
        major = major * 10 + static_cast<unsigned>(line[i] - '0');
    }
    // For "12.00" i is 2 and i + 3 equals the length 5, so the point and both minor digits can be
    // read: 12 * 100 + 0 is 1200. "12.0" is too short and gives 0, while anything after the second
    // minor digit is ignored.
    if (i == 0 || i + 3 > line.size() || line[i] != '.') return 0;
    for (std::size_t k = i + 1; k < i + 3; ++k) {
        if (line[k] < '0' || line[k] > '9') return 0;
        minor = minor * 10 + static_cast<unsigned>(line[k] - '0');
    }
    return major * 100 + minor;
}

}  // namespace lm
