#include "engine/scan/generated_code.h"

#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// Whether name ends in ending, ASCII case ignored (as Windows compares
// names), the ending starting on a whole character: under code page 932 the
// second byte of a character may be a letter or "_", and "\x81_i.c" (＼ then
// "i.c") does not end in "_i.c".
bool NameEndsIn(const char* name, std::size_t length, const char* ending) {
    std::size_t n = TextLength(ending);
    if (n > length) return false;
    const char* start = name + length - n;
    if (!SameText(start, ending, true)) return false;
    const char* p = name;
    while (p < start) p = NextChar(p);
    return p == start;
}

}  // namespace

GeneratedTest GeneratedTestOf(const char* path) {
    std::size_t length = TextLength(path);
    // A name longer than a path buffer is no file the count opens.
    if (length > kMaxPathLength) return GeneratedTest::kMarkers;
    char name[kPathBufferSize];
    FileNameOf(name, path);
    length = TextLength(name);
    GeneratedTest test = GeneratedTest::kMarkers;
    for (const GeneratedRow& row : kGeneratedRows) {
        switch (row.sign) {
            case GeneratedSign::kNameEnd:
                if (NameEndsIn(name, length, row.text)) return GeneratedTest::kWholeByName;
                break;
            case GeneratedSign::kName:
                if (SameText(name, row.text, true)) return GeneratedTest::kWholeByName;
                break;
            case GeneratedSign::kDesigner:
                if (NameEndsIn(name, length, row.text)) test = GeneratedTest::kDesigner;
                break;
            case GeneratedSign::kMarker:
            case GeneratedSign::kMarkerPair:
                break;
        }
    }
    return test;
}

}  // namespace lm
