// The lines of a file as a diff compares them: the count's lines (line feeds
// + 1, the last one even when empty), less the comment and blank lines that
// the count leaves out, each decoded to UTF-8 (by its byte order mark; a text
// without one as UTF-8 where it is valid UTF-8, else as code page 932), its
// line end's CR dropped, and with blanks taken out when they are ignored;
// then interned, so that equal lines of both files have one id. This is the
// whole-text form: the diff count reads lines as they stream through
// LineStream (line_stream.h), which keeps no text and must give the same
// lines; the tests hold it to this one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scan/count_mode.h"

namespace lm {

struct LineRules {
    CountMode mode = CountMode::kCStyle;  // the rule the file counts under
    bool dropComments = false;            // leave comment lines out
    bool dropBlank = false;               // leave blank lines out
    bool ignoreBlanks = false;            // compare lines with every space and tab taken out
};

// The compared text of each kept line of a file, in order.
struct FileLines {
    std::string text;               // the lines one after the other
    std::vector<std::size_t> ends;  // where each line's text ends in text
    std::size_t Count() const { return ends.size(); }
    std::string_view Line(std::size_t i) const {
        std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

// Replaces lines by the kept lines of data[0, size) under rules. Throws
// std::bad_alloc.
void ReadFileLines(const char* data, std::size_t size, const LineRules& rules, FileLines& lines);

// Equal texts, equal ids, handed out from 0 in the order first seen.
class LineIds {
  public:
    // The ids of every line of lines, appended to ids. The table refers to
    // the text of lines, which must outlive it. Throws std::bad_alloc.
    void Add(const FileLines& lines, std::vector<std::uint32_t>& ids);
    void Clear() { table_.clear(); }

  private:
    std::unordered_map<std::string_view, std::uint32_t> table_;
};

}  // namespace lm
