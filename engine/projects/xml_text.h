// XML character data as the XML grammars need it: the predefined entities,
// numeric character references and line-end normalization. Everything reads
// text[begin, end) and nothing past it.
#pragma once

#include <cstddef>
#include <string>

namespace lm::xml {

// A character that XML 1.0 allows in a document: tab, LF, CR, U+0020-U+D7FF,
// U+E000-U+FFFD, U+10000-U+10FFFF.
bool IsXmlChar(char32_t cp);

// The reference that starts at text[at] == '&' and ends with a ";" before
// `end`: &amp; &lt; &gt; &quot; &apos;, &#DDD; and &#xHHH; with any number
// of leading zeros, to any XML character. Returns its length with the
// character in *cp, or 0 when it is not one (it then stays as written).
std::size_t DecodeReference(const char* text, std::size_t at, std::size_t end, char32_t* cp);

enum class Normalize {
    kText,       // CR LF and a lone CR become LF
    kAttribute,  // and then every literal tab, CR and LF a space
};

// Appends text[begin, end) to out in UTF-8 (the text must be UTF-8), with
// references decoded and line ends normalized. A decoded reference is never
// normalized: &#13; stays a carriage return.
void AppendDecoded(std::string& out, const char* text, std::size_t begin, std::size_t end,
                   Normalize how);

}  // namespace lm::xml
