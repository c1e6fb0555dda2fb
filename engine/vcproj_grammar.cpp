// XML as Visual C++ .NET writes it, read by bytes:
//   <File
//       RelativePath=".\src\main.cpp">
// For each element whose tag name is File (any case), the RelativePath
// attribute (any case) among its attributes up to the element's ">". The
// predefined entities and numeric references to printable ASCII in the value
// are decoded; comments, nesting and the encoding are not looked at.
#include <cstring>

#include "engine/byte_scan.h"
#include "engine/grammars.h"
#include "support/text.h"

namespace lm {
namespace {

constexpr std::size_t kMaxName = 259;

// Collects text[at...] up to a byte for which stop() holds (or kMaxName
// bytes) into name; returns the position where it stopped.
template <typename Stop>
std::size_t CollectName(const char* text, std::size_t at, std::size_t size, char* name, Stop stop) {
    std::size_t n = 0;
    while (at < size && n < kMaxName && text[at] != '\0' && !stop(text[at])) name[n++] = text[at++];
    name[n] = '\0';
    return at;
}

std::size_t SkipSpace(const char* text, std::size_t at, std::size_t size) {
    while (at < size && scan::IsSpace(text[at])) ++at;
    return at;
}

struct Entity {
    const char* name;  // between "&" and ";"
    char byte;
};

constexpr Entity kEntities[] = {
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
};

// The character that the reference text[at] == '&' ... ';' stands for, and
// its length; 0 when it is not one that is decoded.
std::size_t DecodeReference(const char* text, std::size_t at, std::size_t end, char* out) {
    std::size_t semicolon = scan::Find(text, at + 1, end < at + 12 ? end : at + 12, ';');
    if (semicolon >= end || text[semicolon] != ';') return 0;
    char body[12];
    std::size_t n = semicolon - at - 1;
    if (n == 0 || n >= sizeof body) return 0;
    std::memcpy(body, text + at + 1, n);
    body[n] = '\0';
    for (const Entity& e : kEntities) {
        if (std::strcmp(body, e.name) == 0) {
            *out = e.byte;
            return n + 2;
        }
    }
    if (body[0] != '#') return 0;
    bool hex = body[1] == 'x';
    const char* digits = body + (hex ? 2 : 1);
    if (*digits == '\0') return 0;
    unsigned value = 0;
    for (const char* d = digits; *d != '\0'; ++d) {
        unsigned digit;
        if (*d >= '0' && *d <= '9') {
            digit = static_cast<unsigned>(*d - '0');
        } else if (hex && AsciiUpper(*d) >= 'A' && AsciiUpper(*d) <= 'F') {
            digit = static_cast<unsigned>(AsciiUpper(*d) - 'A' + 10);
        } else {
            return 0;
        }
        value = value * (hex ? 16 : 10) + digit;
        if (value > 0x7E) return 0;
    }
    if (value < 0x20) return 0;
    *out = static_cast<char>(value);
    return n + 2;
}

// Reads the value that starts at `at` (after its opening quote) up to a NUL,
// a double quote or a carriage return, decoding references; the value is cut
// to kMaxValueLength bytes. Returns where it stopped.
std::size_t ReadValue(const char* text, std::size_t at, std::size_t size, char* value) {
    std::size_t end = at;
    while (end < size && text[end] != '\0' && text[end] != '"' && text[end] != '\r') ++end;
    std::size_t n = 0;
    while (at < end && n < kMaxValueLength) {
        char decoded;
        std::size_t used = text[at] == '&' ? DecodeReference(text, at, end, &decoded) : 0;
        if (used != 0) {
            value[n++] = decoded;
            at += used;
        } else {
            value[n++] = text[at++];
        }
    }
    value[n] = '\0';
    return end;
}

// Reads the attributes of a File element from `at` (just after its tag
// name). Yields RelativePath's value when it has one that is not empty.
// Returns where the outer scan goes on, or sets *result to the sink's
// non-zero result.
std::size_t ReadFileElement(const char* text, std::size_t at, std::size_t size,
                            const ValueSink& sink, int* result) {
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
            char value[kMaxValueLength + 1];
            std::size_t end = ReadValue(text, quote + 1, size, value);
            if (value[0] != '\0') *result = sink.Yield(value);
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

}  // namespace

int ScanVcproj(const char* text, std::size_t size, const ValueSink& sink) {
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
        int result = 0;
        p = ReadFileElement(text, stop, size, sink, &result);
        if (result != 0) return result;
    }
    return 0;
}

}  // namespace lm
