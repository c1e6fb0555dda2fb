/*
 * Turns raw XML character data into UTF-8 in one pass. AppendDecoded copies unchanged stretches in
 * bulk and breaks off at a reference, at a CR and, for attributes, at LF and tab. At each "&" it
 * asks DecodeReference, whose returned length tells it how far to move on; 0 leaves the "&" in the
 * stretch being copied.
 */
#include "engine/projects/xml_text.h"

#include <cstring>

#include "support/utf8.h"

namespace lm::xml {
namespace {

struct Entity {
    const char* name;  // between "&" and ";"
    char32_t cp;
};

constexpr Entity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
};

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') return c - '0';
    if (!hex) return -1;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool IsXmlChar(char32_t cp) {
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
           (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
}

std::size_t DecodeReference(const char* text, std::size_t at, std::size_t end, char32_t* cp) {
    std::size_t p = at + 1;
    if (p < end && text[p] == '#') {
        ++p;
        bool hex = p < end && text[p] == 'x';
        if (hex) ++p;
        std::size_t digits = p;
        char32_t value = 0;
        // Once this is set, value stays frozen, so a long run of digits cannot wrap around 32 bits
        // and come back as a valid character. In &#x41; value goes to 4, then 65, and the length
        // returned is 6.
        bool tooLarge = false;
        for (; p < end; ++p) {
            int d = DigitValue(text[p], hex);
            if (d < 0) break;
            // Leading zeros add nothing; past U+10FFFF the value is no character.
            if (!tooLarge) value = value * (hex ? 16 : 10) + static_cast<char32_t>(d);
            if (value > kMaxCodePoint) tooLarge = true;
        }
        if (p == digits || p >= end || text[p] != ';' || tooLarge || !IsXmlChar(value)) return 0;
        *cp = value;
        return p + 1 - at;
    }
    for (const Entity& e : kEntities) {
        std::size_t n = std::strlen(e.name);
        // The strict ">" leaves room for the ";" after the name. For &lt; n is 2 and the length
        // returned is 4.
        if (end - p > n && std::memcmp(text + p, e.name, n) == 0 && text[p + n] == ';') {
            *cp = e.cp;
            return n + 2;
        }
    }
    return 0;
}

void AppendDecoded(std::string& out, const char* text, std::size_t begin, std::size_t end,
                   Normalize how) {
    const char lineEnd = how == Normalize::kAttribute ? ' ' : '\n';
    std::size_t run = begin;  // bytes copied as they are
    auto flush = [&](std::size_t to) { out.append(text + run, to - run); };
    for (std::size_t p = begin; p < end;) {
        char c = text[p];
        if (c == '&') {
            char32_t cp;
            std::size_t n = DecodeReference(text, p, end, &cp);
            if (n != 0) {
                flush(p);
                // The decoded character goes straight to out and is not scanned again, so &amp;lt;
                // gives &lt; and not "<".
                AppendUtf8(out, cp);
                p += n;
                run = p;
                continue;
            }
        } else if (c == '\r') {
            flush(p);
            out += lineEnd;
            p += (p + 1 < end && text[p + 1] == '\n') ? 2 : 1;
            run = p;
            continue;
        } else if (how == Normalize::kAttribute && (c == '\n' || c == '\t')) {
            flush(p);
            out += ' ';
            run = ++p;
            continue;
        }
        ++p;
    }
    // Copies what follows the last replacement, or the whole range when nothing was replaced.
    flush(end);
}

}  // namespace lm::xml
