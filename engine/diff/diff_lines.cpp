// A file's lines for a diff. The line classes follow the count's rules unit
// by unit (bytes, or 16-bit units after a UTF-16 mark), so that a diff's
// lines are exactly the lines that a count of the same file shows.
#include "engine/diff/diff_lines.h"

#include <cstring>

#include "support/byte_order_mark.h"
#include "support/codepage.h"
#include "support/utf8.h"

namespace lm {
namespace {

enum class Encoding : std::uint8_t { kUtf8, kCodePage932, kUtf16Little, kUtf16Big };

// The text's units: bytes after an optional UTF-8 mark, or 16-bit units
// after a UTF-16 mark (an odd last byte a unit of text of its own).
struct Units {
    const unsigned char* data;
    std::size_t count;
    bool wide;
    bool big;
    bool odd = false;
    std::uint32_t At(std::size_t i) const {
        if (!wide) return data[i];
        if (odd && i + 1 == count) return 0x10000;
        std::size_t at = 2 * i;
        return big ? static_cast<std::uint32_t>(data[at] << 8 | data[at + 1])
                   : static_cast<std::uint32_t>(data[at] | data[at + 1] << 8);
    }
    // The first line feed at or after i, or count.
    std::size_t NextLineFeed(std::size_t i) const {
        if (!wide) {
            const void* hit = std::memchr(data + i, '\n', count - i);
            return hit != nullptr
                       ? static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - data)
                       : count;
        }
        while (i < count && At(i) != '\n') ++i;
        return i;
    }
};

bool IsBlank(std::uint32_t u) {
    return u == ' ' || u == '\t';
}

enum class LineClass : std::uint8_t { kCode, kComment, kBlank };

// Whether u[begin, end) holds only blanks, and the CR of the line end.
bool BlankLine(const Units& u, std::size_t begin, std::size_t end, bool endsInLineFeed) {
    if (endsInLineFeed && end > begin && u.At(end - 1) == '\r') --end;
    for (std::size_t i = begin; i < end; ++i) {
        if (!IsBlank(u.At(i))) return false;
    }
    return true;
}

// The C-style rule: a line that holds a comment and no text beyond blanks,
// "*" and its line end is a comment line; the block comment carries on.
LineClass CStyleClass(const Units& u, std::size_t begin, std::size_t end, bool endsInLineFeed,
                      bool& inBlock) {
    bool hasComment = inBlock;
    bool hasText = false;
    for (std::size_t i = begin; i < end;) {
        std::uint32_t c = u.At(i);
        std::uint32_t next = i + 1 < end ? u.At(i + 1) : 0;
        if (inBlock) {
            if (c == '*' && next == '/') {
                inBlock = false;
                i += 2;
            } else {
                ++i;
            }
            continue;
        }
        if (c == '/' && next == '/') {
            hasComment = true;
            break;
        }
        if (c == '/' && next == '*') {
            hasComment = true;
            inBlock = true;
            i += 2;
            continue;
        }
        bool lineEndReturn = c == '\r' && i + 1 == end && endsInLineFeed;
        if (!IsBlank(c) && c != '*' && !lineEndReturn) hasText = true;
        ++i;
    }
    if (hasComment && !hasText) return LineClass::kComment;
    if (!hasComment && BlankLine(u, begin, end, endsInLineFeed)) return LineClass::kBlank;
    return LineClass::kCode;
}

// The rules of ";" and "'": a comment line starts with the comment
// character after blanks.
LineClass LeadingClass(const Units& u, std::size_t begin, std::size_t end, bool endsInLineFeed,
                       std::uint32_t comment) {
    std::size_t i = begin;
    while (i < end && IsBlank(u.At(i))) ++i;
    if (i < end && u.At(i) == comment) return LineClass::kComment;
    if (BlankLine(u, begin, end, endsInLineFeed)) return LineClass::kBlank;
    return LineClass::kCode;
}

bool AllAscii(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] >= 0x80) return false;
    }
    return true;
}

// Appends the line u[begin, end) (its line end's CR already off) as UTF-8.
void AppendText(const Units& u, Encoding encoding, std::size_t begin, std::size_t end,
                ShiftJisDecoder& decoder, std::string& out) {
    if (end <= begin) return;
    if (u.wide) {
        std::size_t from = 2 * begin;
        std::size_t to = 2 * end;
        std::size_t bytes = 2 * u.count - (u.odd ? 1 : 0);
        if (to > bytes) to = bytes;
        bool complete = true;
        out += Utf16ToUtf8(reinterpret_cast<const char*>(u.data) + from, to - from,
                           encoding == Encoding::kUtf16Big, &complete);
        return;
    }
    const unsigned char* p = u.data + begin;
    std::size_t n = end - begin;
    if (encoding == Encoding::kUtf8 || AllAscii(p, n)) {
        out.append(reinterpret_cast<const char*>(p), n);
        return;
    }
    out += decoder.ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n)).out;
}

void DropBlanks(std::string& text, std::size_t from) {
    std::size_t to = from;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '\t') text[to++] = text[i];
    }
    text.resize(to);
}

}  // namespace

void ReadFileLines(const char* data, std::size_t size, const LineRules& rules, FileLines& lines) {
    lines.text.clear();
    lines.ends.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    Units u{bytes, size, false, false};
    Encoding encoding = Encoding::kUtf8;
    ByteOrderMark mark = ByteOrderMarkOf(data, size);
    if (mark == ByteOrderMark::kUtf16Le || mark == ByteOrderMark::kUtf16Be) {
        u.big = mark == ByteOrderMark::kUtf16Be;
        u.wide = true;
        u.data = bytes + 2;
        u.odd = (size - 2) % 2 != 0;
        u.count = (size - 2) / 2 + (u.odd ? 1 : 0);
        encoding = u.big ? Encoding::kUtf16Big : Encoding::kUtf16Little;
    } else if (mark == ByteOrderMark::kUtf8) {
        u.data = bytes + 3;
        u.count = size - 3;
    } else if (!IsValidUtf8(std::string_view(data, size))) {
        encoding = Encoding::kCodePage932;
    }

    lines.text.reserve(u.count + u.count / 2);
    ShiftJisDecoder decoder;
    bool classify = rules.dropComments || rules.dropBlank;
    bool inBlock = false;
    std::size_t begin = 0;
    for (;;) {
        std::size_t i = u.NextLineFeed(begin);
        bool atEnd = i == u.count;
        bool endsInLineFeed = !atEnd;
        LineClass cls = LineClass::kCode;
        if (classify) {
            switch (rules.mode) {
                case CountMode::kCStyle:
                    cls = CStyleClass(u, begin, i, endsInLineFeed, inBlock);
                    break;
                case CountMode::kSemicolon:
                    cls = LeadingClass(u, begin, i, endsInLineFeed, ';');
                    break;
                case CountMode::kApostrophe:
                    cls = LeadingClass(u, begin, i, endsInLineFeed, '\'');
                    break;
                default:
                    cls = LeadingClass(u, begin, i, endsInLineFeed, 0x20000);
                    break;
            }
        }
        bool kept = !(cls == LineClass::kComment && rules.dropComments) &&
                    !(cls == LineClass::kBlank && rules.dropBlank);
        if (kept) {
            std::size_t end = i;
            if (endsInLineFeed && end > begin && u.At(end - 1) == '\r') --end;
            std::size_t from = lines.text.size();
            AppendText(u, encoding, begin, end, decoder, lines.text);
            if (rules.ignoreBlanks) DropBlanks(lines.text, from);
            lines.ends.push_back(lines.text.size());
        }
        if (atEnd) break;
        begin = i + 1;
    }
}

void LineIds::Add(const FileLines& lines, std::vector<std::uint32_t>& ids) {
    ids.reserve(ids.size() + lines.Count());
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        auto next = static_cast<std::uint32_t>(table_.size());
        auto it = table_.emplace(lines.Line(i), next).first;
        ids.push_back(it->second);
    }
}

}  // namespace lm
