#include "engine/scan/generated_code.h"

#include "support/codepage.h"
#include "support/path.h"

namespace lm {
namespace {

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr std::size_t Length(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// Whether a[0, n) and b[0, n) are the same, ASCII case ignored (as Windows
// compares names).
bool SameFolded(const char* a, const char* b, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// Whether name[0, length) ends in ending, the ending starting on a whole
// character: under code page 932 the second byte of a character may be a
// letter or "_", and "\x81_i.c" (＼ then "i.c") does not end in "_i.c".
bool NameEndsIn(const char* name, std::size_t length, const char* ending, std::size_t n) {
    if (n > length) return false;
    const char* start = name + length - n;
    if (!SameFolded(start, ending, n)) return false;
    const char* p = name;
    while (p < start) p = NextChar(p);
    return p == start;
}

// The file's name: the text after the last separator. A name of ASCII
// bytes up to its last "\" or "/" has no second byte of a character there;
// any other is taken apart by whole characters.
const char* NameOf(const char* path, std::size_t length, char* buffer) {
    const char* end = path + length;
    const char* p = end;
    while (p > path && p[-1] != '\\' && p[-1] != '/') --p;
    bool ascii = true;
    for (const char* q = path; q < p && ascii; ++q) ascii = static_cast<unsigned char>(*q) < 0x80;
    if (ascii) return p;
    FileNameOf(buffer, path);
    return buffer;
}

constexpr std::size_t kRowCount = sizeof kGeneratedRows / sizeof kGeneratedRows[0];

struct RowLengths {
    std::size_t of[kRowCount];
};

constexpr RowLengths MakeRowLengths() {
    RowLengths lengths{};
    for (std::size_t i = 0; i < kRowCount; ++i) lengths.of[i] = Length(kGeneratedRows[i].text);
    return lengths;
}

constexpr RowLengths kRowLengths = MakeRowLengths();

}  // namespace

GeneratedTest GeneratedTestOf(const char* path) {
    std::size_t length = Length(path);
    // A name longer than a path buffer is no file the count opens.
    if (length > kMaxPathLength) return GeneratedTest::kMarkers;
    char buffer[kPathBufferSize];
    const char* name = NameOf(path, length, buffer);
    length = Length(name);
    GeneratedTest test = GeneratedTest::kMarkers;
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const GeneratedRow& row = kGeneratedRows[i];
        const std::size_t n = kRowLengths.of[i];
        switch (row.sign) {
            case GeneratedSign::kNameEnd:
                if (NameEndsIn(name, length, row.text, n)) return GeneratedTest::kWholeByName;
                break;
            case GeneratedSign::kName:
                if (length == n && SameFolded(name, row.text, length))
                    return GeneratedTest::kWholeByName;
                break;
            case GeneratedSign::kDesigner:
                if (NameEndsIn(name, length, row.text, n)) test = GeneratedTest::kDesigner;
                break;
            case GeneratedSign::kMarker:
            case GeneratedSign::kMarkerPair:
                break;
        }
    }
    return test;
}

}  // namespace lm
