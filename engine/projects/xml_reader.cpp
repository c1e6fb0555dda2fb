/*
 * Walks XML text front to back and hands it out one piece per Next call, without building a tree.
 * Next looks at the bytes at pos_, moves pos_ past the piece it recognizes and leaves the result
 * in name_, attributes_ or raw_. These are views into the caller's buffer, so the text must
 * outlive the reader; references are decoded only when a value is asked for. Start and end tags
 * also pass through Opened and Closed, whose stack answers RootState, so NotXmlLine runs the
 * reader to kDone before it asks.
 */
#include "engine/projects/xml_reader.h"

#include <cstring>

#include "engine/projects/xml_text.h"

namespace lm::xml {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A byte that ends a name: white space, one of the marks around names, or
// a NUL (no character of XML).
bool EndsName(char c) {
    return IsSpace(c) || c == '/' || c == '>' || c == '<' || c == '=' || c == '"' || c == '\'' ||
           c == '\0';
}

bool StartsName(char c) {
    return !EndsName(c) && c != '!' && c != '?';
}

}  // namespace

std::size_t Reader::FindText(std::size_t from, std::string_view what) const {
    if (from >= size_ || size_ - from < what.size()) return size_;
    // One past the last place where what still fits, so the memcmp stays inside the text: with 10
    // bytes and a 3-byte what, the last offset tried is 7. The test above keeps the subtraction
    // from wrapping.
    const char* end = text_ + size_ - what.size() + 1;
    for (const char* p = text_ + from; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, what[0], static_cast<std::size_t>(end - p)));
        if (p == nullptr) break;
        if (std::memcmp(p, what.data(), what.size()) == 0) {
            return static_cast<std::size_t>(p - text_);
        }
    }
    return size_;
}

// In <!DOCTYPE a [<!ENTITY b ">">]> the first ">" is inside quotes and the second at depth 1, so
// only the last one ends the declaration.
std::size_t Reader::SkipDeclaration(std::size_t p) const {
    int depth = 0;
    char quote = '\0';
    for (; p < size_; ++p) {
        char c = text_[p];
        if (quote != '\0') {
            if (c == quote) quote = '\0';
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++depth;
        } else if (c == ']') {
            if (depth > 0) --depth;
        } else if (c == '>' && depth == 0) {
            return p + 1;
        }
    }
    return size_;
}

// Each turn of the loop returns or moves p forward, so malformed input cannot hold it. pos_ is set
// only on success; on false, name_ and attributes_ already hold what was read of the cut tag.
bool Reader::ReadStartTag(std::size_t p) {
    std::size_t begin = p;
    while (p < size_ && !EndsName(text_[p])) ++p;
    name_ = std::string_view(text_ + begin, p - begin);
    attributes_.clear();
    selfClosing_ = false;
    for (;;) {
        while (p < size_ && IsSpace(text_[p])) ++p;
        if (p >= size_) return false;
        char c = text_[p];
        if (c == '>') {
            pos_ = p + 1;
            return true;
        }
        if (c == '/') {
            if (p + 1 < size_ && text_[p + 1] == '>') {
                selfClosing_ = true;
                pos_ = p + 2;
                return true;
            }
            ++p;
            continue;
        }
        if (c == '<') {  // a tag that never closed: it ends where the next begins
            pos_ = p;
            return true;
        }
        std::size_t nameBegin = p;
        while (p < size_ && !EndsName(text_[p])) ++p;
        if (p == nameBegin) {  // a stray "=" or quote
            ++p;
            continue;
        }
        std::string_view name(text_ + nameBegin, p - nameBegin);
        while (p < size_ && IsSpace(text_[p])) ++p;
        if (p >= size_ || text_[p] != '=') continue;  // an attribute without a value
        ++p;
        while (p < size_ && IsSpace(text_[p])) ++p;
        if (p >= size_) return false;
        std::size_t valueBegin;
        std::size_t valueEnd;
        if (text_[p] == '"' || text_[p] == '\'') {
            const void* close = std::memchr(text_ + p + 1, text_[p], size_ - p - 1);
            if (close == nullptr) return false;
            valueBegin = p + 1;
            valueEnd = static_cast<std::size_t>(static_cast<const char*>(close) - text_);
            p = valueEnd + 1;
        } else {  // unquoted: up to white space or the tag's end
            // A "/" is part of an unquoted value, so path=src/a.c is kept whole.
            valueBegin = p;
            while (p < size_ && !IsSpace(text_[p]) && text_[p] != '>' && text_[p] != '<') ++p;
            valueEnd = p;
        }
        attributes_.push_back(
            Attribute{name, std::string_view(text_ + valueBegin, valueEnd - valueBegin)});
    }
}

bool Reader::ReadTagAt(std::size_t offset) {
    // ReadStartTag moves pos_ past the tag it reads; putting it back lets Next go on from where it
    // was.
    std::size_t pos = pos_;
    bool read = offset < size_ && ReadStartTag(offset);
    pos_ = pos;
    return read;
}

Root Reader::RootState() const {
    if (!rootSeen_) return Root::kMissing;
    return rootClosed_ ? Root::kClosed : Root::kNotClosed;
}

void Reader::Opened() {
    rootSeen_ = true;
    // Elements after the root has closed are not tracked, so a second top-level element leaves
    // RootState at kClosed.
    if (rootClosed_) return;
    open_.push_back(name_);
    ++openNames_[name_];
}

// For <a><b><c></b>, the end tag of b takes c and b off the stack and leaves a open; a following
// </c> finds a count of 0 and changes nothing.
void Reader::Closed() {
    if (rootClosed_) return;
    auto named = openNames_.find(name_);
    if (named == openNames_.end() || named->second == 0) return;
    // Each element searched past is closed with it: the search costs no more
    // than the elements it closes.
    while (!open_.empty()) {
        std::string_view last = open_.back();
        open_.pop_back();
        --openNames_[last];
        if (last == name_) break;
    }
    if (open_.empty()) rootClosed_ = true;
}

Node Reader::Next() {
    // A self-closing tag has no end tag in the text, so its kEnd is made here before more is read;
    // without it the element would stay on open_.
    if (pendingEnd_) {
        pendingEnd_ = false;
        Closed();
        return node_ = Node::kEnd;
    }
    while (pos_ < size_) {
        std::size_t p = pos_;
        if (text_[p] != '<') {
            const void* lt = std::memchr(text_ + p, '<', size_ - p);
            pos_ = lt == nullptr ? size_
                                 : static_cast<std::size_t>(static_cast<const char*>(lt) - text_);
            raw_ = std::string_view(text_ + p, pos_ - p);
            return node_ = Node::kText;
        }
        std::string_view rest(text_ + p, size_ - p);
        // "<!--" and "<![CDATA[" also begin with "<!", so they are tested before the declaration
        // branch, which could end them at the wrong ">".
        if (rest.compare(0, 4, "<!--") == 0) {
            std::size_t close = FindText(p + 4, "-->");
            pos_ = close >= size_ ? size_ : close + 3;
        } else if (rest.compare(0, 9, "<![CDATA[") == 0) {
            std::size_t close = FindText(p + 9, "]]>");
            if (close >= size_) break;  // cut short: dropped
            raw_ = std::string_view(text_ + p + 9, close - p - 9);
            pos_ = close + 3;
            return node_ = Node::kCdata;
        } else if (rest.compare(0, 2, "<?") == 0) {
            std::size_t close = FindText(p + 2, "?>");
            pos_ = close >= size_ ? size_ : close + 2;
        } else if (rest.compare(0, 2, "<!") == 0) {
            pos_ = SkipDeclaration(p + 2);
        } else if (rest.compare(0, 2, "</") == 0) {
            std::size_t begin = p + 2;
            std::size_t end = begin;
            while (end < size_ && !EndsName(text_[end])) ++end;
            const void* gt = std::memchr(text_ + end, '>', size_ - end);
            if (gt == nullptr) break;
            name_ = std::string_view(text_ + begin, end - begin);
            pos_ = static_cast<std::size_t>(static_cast<const char*>(gt) - text_) + 1;
            Closed();
            return node_ = Node::kEnd;
        } else if (p + 1 < size_ && StartsName(text_[p + 1])) {
            if (!ReadStartTag(p + 1)) break;  // cut short: dropped
            pendingEnd_ = selfClosing_;
            Opened();
            return node_ = Node::kStart;
        } else {  // a "<" that starts no markup is taken as text
            // The search starts at p + 1 because text_[p] is itself "<": finding it again would
            // return empty text without moving pos_. "a < b" comes out as two kText nodes, "a "
            // and "< b".
            const void* lt = std::memchr(text_ + p + 1, '<', size_ - p - 1);
            pos_ = lt == nullptr ? size_
                                 : static_cast<std::size_t>(static_cast<const char*>(lt) - text_);
            raw_ = std::string_view(text_ + p, pos_ - p);
            return node_ = Node::kText;
        }
    }
    // The breaks above land here too: the rest of the text is given up and later calls return
    // kDone again. An element still open stays on the stack, so RootState then tells kNotClosed.
    pos_ = size_;
    return node_ = Node::kDone;
}

bool Reader::AttributeValue(std::string_view name, std::string& out) const {
    // The first attribute of that name wins, names are compared byte for byte, and out is left
    // untouched when none matches.
    for (const Attribute& a : attributes_) {
        if (a.name != name) continue;
        out.clear();
        AppendDecoded(out, a.raw.data(), 0, a.raw.size(), Normalize::kAttribute);
        return true;
    }
    return false;
}

void Reader::AppendContent(std::string& out) const {
    if (node_ == Node::kCdata) {
        // Line ends only: a CDATA section holds no references.
        for (std::size_t i = 0; i < raw_.size(); ++i) {
            if (raw_[i] != '\r') {
                out += raw_[i];
            } else {
                out += '\n';
                // The LF of a CR LF pair is skipped, since its line end has just been written.
                if (i + 1 < raw_.size() && raw_[i + 1] == '\n') ++i;
            }
        }
        return;
    }
    AppendDecoded(out, raw_.data(), 0, raw_.size(), Normalize::kText);
}

std::uint32_t NotXmlLine(const char* text, std::size_t size) {
    Reader reader(text, size);
    while (reader.Next() != Node::kDone) {
    }
    if (reader.RootState() == Root::kClosed) return 0;
    // Counted in 64 bits and capped below, so a huge text cannot wrap the result to 0, which would
    // mean a whole root. "<a>", a line feed and "<b>" give 2.
    std::uint64_t line = 1;
    for (const char* p = text;
         (p = static_cast<const char*>(
              std::memchr(p, '\n', static_cast<std::size_t>(text + size - p)))) != nullptr;
         ++p) {
        ++line;
    }
    return line > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(line);
}

}  // namespace lm::xml
