// The pieces that the per-file outputs (the --by-file table, CSV, TSV and
// JSON entries) write a row from, 100 000s of rows at a time: a row is
// written through a pointer into room made at the text's end for its
// longest form, and the room is cut back to what was written, so that a row
// costs no allocation and no per-byte append. Which bytes a cell must
// escape or replace is looked up in one table, and the runs between them
// are copied whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lm::row_text {

// Room for size more bytes at the end of text: where they start. End()
// cuts the text back to where writing stopped.
inline char* Room(std::string& text, std::size_t size) {
    std::size_t at = text.size();
    text.resize(at + size);
    return &text[at];
}

inline void End(std::string& text, const char* end) {
    text.resize(static_cast<std::size_t>(end - text.data()));
}

// The longest decimal form of a 64-bit figure.
constexpr std::size_t kMaxDigits = 20;

inline std::size_t Digits(std::uint64_t v) {
    std::size_t n = 1;
    for (; v >= 10; v /= 10) ++n;
    return n;
}

// v in decimal at p; the end of what was written.
inline char* PutNumber(char* p, std::uint64_t v) {
    char digits[kMaxDigits];
    char* d = digits + kMaxDigits;
    do {
        *--d = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    auto n = static_cast<std::size_t>(digits + kMaxDigits - d);
    std::memcpy(p, d, n);
    return p + n;
}

inline char* Put(char* p, const char* text, std::size_t size) {
    std::memcpy(p, text, size);
    return p + size;
}

inline char* Put(char* p, const std::string& text) {
    return Put(p, text.data(), text.size());
}

// What a byte is to the outputs, as bits.
enum ByteClass : std::uint8_t {
    kCsvQuoted = 1,    // , " CR LF: the CSV field is quoted
    kTsvBlank = 2,     // tab CR LF: a space in TSV
    kJsonEscape = 4,   // " \ and below 0x20
    kControl = 8,      // below 0x20: a space in the table
    kShownAsHex = 16,  // below 0x20 but the tab, and 0x7F: "\xNN" on a terminal
    kHigh = 32,        // 0x80 and above: not ASCII, so the code page matters
};

struct ByteClasses {
    std::uint8_t of[256];
};

constexpr ByteClasses MakeByteClasses() {
    ByteClasses t{};
    for (int b = 0; b < 256; ++b) {
        std::uint8_t c = 0;
        if (b == ',' || b == '"' || b == '\r' || b == '\n') c |= kCsvQuoted;
        if (b == '\t' || b == '\r' || b == '\n') c |= kTsvBlank;
        if (b == '"' || b == '\\' || b < 0x20) c |= kJsonEscape;
        if (b < 0x20) c |= kControl;
        if ((b < 0x20 && b != '\t') || b == 0x7F) c |= kShownAsHex;
        if (b >= 0x80) c |= kHigh;
        t.of[b] = c;
    }
    return t;
}

inline constexpr ByteClasses kByteClasses = MakeByteClasses();

inline std::uint8_t ClassOf(char c) {
    return kByteClasses.of[static_cast<unsigned char>(c)];
}

// The classes of every byte of text, or'ed: one pass tells a name that
// needs nothing from one that needs a closer look.
inline std::uint8_t ClassesOf(const char* text, std::size_t size) {
    std::uint8_t all = 0;
    for (std::size_t i = 0; i < size; ++i) all |= ClassOf(text[i]);
    return all;
}

// At most 2 * size + 2 bytes: the CSV field of text (UTF-8), quoted when it
// holds a comma, a quote or a line end, with every quote doubled.
inline char* PutCsvField(char* p, const char* text, std::size_t size, std::uint8_t classes) {
    if ((classes & kCsvQuoted) == 0) return Put(p, text, size);
    *p++ = '"';
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '"') *p++ = '"';
        *p++ = text[i];
    }
    *p++ = '"';
    return p;
}

// At most size bytes: text with each tab and line end as a space (TSV).
inline char* PutTsvField(char* p, const char* text, std::size_t size, std::uint8_t classes) {
    char* start = p;
    p = Put(p, text, size);
    if ((classes & kTsvBlank) == 0) return p;
    for (char* q = start; q < p; ++q) {
        if ((ClassOf(*q) & kTsvBlank) != 0) *q = ' ';
    }
    return p;
}

// At most size bytes: text with each byte below 0x20 as a space (the table:
// a line end in a name would break its line).
inline char* PutBlankedControls(char* p, const char* text, std::size_t size, std::uint8_t classes) {
    char* start = p;
    p = Put(p, text, size);
    if ((classes & kControl) == 0) return p;
    for (char* q = start; q < p; ++q) {
        if ((ClassOf(*q) & kControl) != 0) *q = ' ';
    }
    return p;
}

// The longest JSON string literal of size bytes: each byte as "\u00NN",
// and the quotes.
constexpr std::size_t JsonStringRoom(std::size_t size) {
    return 6 * size + 2;
}

// The JSON string literal of text (well-formed UTF-8): quotes and
// backslashes escaped, bytes below 0x20 as "\u00nn"; the runs between
// copied whole.
inline char* PutJsonString(char* p, const char* text, std::size_t size, std::uint8_t classes) {
    *p++ = '"';
    if ((classes & kJsonEscape) == 0) {
        p = Put(p, text, size);
        *p++ = '"';
        return p;
    }
    static const char kHex[] = "0123456789abcdef";
    std::size_t run = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if ((ClassOf(text[i]) & kJsonEscape) == 0) continue;
        p = Put(p, text + run, i - run);
        run = i + 1;
        auto b = static_cast<unsigned char>(text[i]);
        if (b == '"' || b == '\\') {
            *p++ = '\\';
            *p++ = text[i];
        } else {
            p = Put(p, "\\u00", 4);
            *p++ = kHex[b >> 4];
            *p++ = kHex[b & 0xF];
        }
    }
    p = Put(p, text + run, size - run);
    *p++ = '"';
    return p;
}

}  // namespace lm::row_text
