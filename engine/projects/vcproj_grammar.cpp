// XML as Visual C++ .NET writes it, read by bytes:
//   <File
//       RelativePath=".\src\main.cpp">
// For each element whose tag name is File (any case), the RelativePath
// attribute (any case) among its attributes up to the element's ">". The
// predefined entities and numeric references (any number of leading zeros)
// to printable ASCII in the value are decoded; comments, nesting and the
// encoding are not looked at.
#include "engine/projects/vcproj_grammar.h"

#include <cstring>
#include <string>

#include "engine/projects/byte_scan.h"
#include "engine/projects/grammars.h"
#include "engine/projects/xml_text.h"
#include "support/text.h"
#include "support/utf8.h"

namespace lm {
namespace {

constexpr std::size_t kMaxName = 259;

// Collects text[at...] up to a byte for which stop() holds into name;
// returns the position where it stopped. A name longer than kMaxName bytes
// is collected as the empty name.
template <typename Stop>
std::size_t CollectName(const char* text, std::size_t at, std::size_t size, char* name, Stop stop) {
    std::size_t n = 0;
    while (at < size && text[at] != '\0' && !stop(text[at])) {
        if (n < kMaxName) name[n] = text[at];
        ++n;
        ++at;
    }
    // A longer name is passed over whole and matches no name looked for.
    name[n <= kMaxName ? n : 0] = '\0';
    return at;
}

std::size_t SkipSpace(const char* text, std::size_t at, std::size_t size) {
    while (at < size && scan::IsSpace(text[at])) ++at;
    return at;
}

// The character of the reference at text[at] == '&', and its length; 0 when
// it is not one that is decoded here. The text is in the system code page,
// so only references to printable ASCII are, which every code page spells
// alike; wider ones stay as written.
std::size_t DecodeReference(const char* text, std::size_t at, std::size_t end, char* out) {
    char32_t cp;
    std::size_t n = xml::DecodeReference(text, at, end, &cp);
    if (n == 0 || cp < 0x20 || cp > 0x7E) return 0;
    *out = static_cast<char>(cp);
    return n;
}

// The end of the value that starts at `at` (after its opening quote): a NUL,
// a double quote or a carriage return.
std::size_t ValueEnd(const char* text, std::size_t at, std::size_t size) {
    while (at < size && text[at] != '\0' && text[at] != '"' && text[at] != '\r') ++at;
    return at;
}

// Reads text[at, end) whole, decoding references.
void ReadValue(const char* text, std::size_t at, std::size_t end, std::string& value) {
    value.clear();
    while (at < end) {
        char decoded;
        std::size_t used = text[at] == '&' ? DecodeReference(text, at, end, &decoded) : 0;
        if (used != 0) {
            value += decoded;
            at += used;
        } else {
            value += text[at++];
        }
    }
}

// text[at, end) of a UTF-8 text, every reference to an XML character decoded.
std::string ReadUtf8Value(const char* text, std::size_t at, std::size_t end) {
    std::string value;
    for (std::size_t run = at; at < end;) {
        char32_t cp;
        std::size_t used = text[at] == '&' ? xml::DecodeReference(text, at, end, &cp) : 0;
        if (used == 0) {
            ++at;
            if (at == end) value.append(text + run, at - run);
            continue;
        }
        value.append(text + run, at - run);
        AppendUtf8(value, cp);
        at += used;
        run = at;
    }
    return value;
}

// Reads the attributes of a File element from `at` (just after its tag
// name). Hands RelativePath's value, as text[begin, end), to yieldValue.
// Returns where the outer scan goes on, and sets *result to yieldValue's
// answer.
template <typename YieldValue>
std::size_t ReadFileElement(const char* text, std::size_t at, std::size_t size,
                            YieldValue yieldValue, GrammarOutcome* result) {
    char name[kMaxName + 1];
    for (;;) {
        at = SkipSpace(text, at, size);
        if (at >= size || text[at] == '>' || text[at] == '<' || text[at] == '\0') return at;
        if (text[at] == '/') {
            ++at;
            continue;
        }
        std::size_t stop = CollectName(
            text, at, size, name, [](char b) { return scan::IsSpace(b) || b == '=' || b == '>'; });
        if (stop == at) ++stop;  // a byte that cannot start a name
        at = SkipSpace(text, stop, size);
        if (at >= size || text[at] != '=') continue;  // an attribute without a value
        if (SameText(name, "RELATIVEPATH", true)) {
            std::size_t quote = scan::Find(text, at, size, '"');
            if (quote >= size) return size;
            std::size_t end = ValueEnd(text, quote + 1, size);
            *result = yieldValue(quote + 1, end);
            return end;
        }
        at = SkipSpace(text, at + 1, size);
        if (at < size && text[at] == '"') {
            std::size_t close = scan::Find(text, at + 1, size, '"');
            at = close < size ? close + 1 : size;
        } else {
            while (at < size && !scan::IsSpace(text[at]) && text[at] != '>') ++at;
        }
    }
}

template <typename YieldValue>
GrammarOutcome Scan(const char* text, std::size_t size, YieldValue yieldValue) {
    char tag[kMaxName + 1];
    std::size_t p = 0;
    while (p < size) {
        p = scan::Find(text, p, size, '<');
        if (p >= size) break;
        std::size_t stop = CollectName(text, p + 1, size, tag, [](char b) {
            return scan::IsSpace(b) || b == '>' || b == '/';
        });
        if (!SameText(tag, "FILE", true)) {
            p = stop > p + 1 ? stop : p + 1;
            continue;
        }
        GrammarOutcome result = GrammarOutcome::kOk;
        p = ReadFileElement(text, stop, size, yieldValue, &result);
        if (result != GrammarOutcome::kOk) return result;
    }
    return GrammarOutcome::kOk;
}

}  // namespace

GrammarOutcome ScanVcproj(const char* text, std::size_t size, const ValueSink& sink) {
    return Scan(text, size, [&](std::size_t begin, std::size_t end) {
        if (begin == end) return GrammarOutcome::kOk;  // an empty value is passed over
        std::string value;
        ReadValue(text, begin, end, value);
        return sink.Yield(value.c_str());
    });
}

GrammarOutcome ScanVcprojUtf8(const char* text, std::size_t size, const TextSink& sink) {
    return Scan(text, size, [&](std::size_t begin, std::size_t end) {
        if (begin == end) return GrammarOutcome::kOk;
        return sink.Yield(ReadUtf8Value(text, begin, end));
    });
}

}  // namespace lm
