// Lines of key=value. These keys name files:
//   Form=path                 the whole value; so do UserControl=,
//                             PropertyPage=, UserDocument= and Designer=
//   Module=Name; path         the text after the semicolon and its spaces
//   Class=Name; path          the same
// Keys match whole, ASCII case ignored. A carriage return before the line
// feed is dropped, so CR LF and LF files read alike.
#include <cstring>

#include "engine/projects/byte_scan.h"
#include "engine/projects/grammars.h"
#include "support/text.h"

namespace lm {
namespace {

enum class Key { kOther, kForm, kNamed };

// The keys whose whole value is a file.
constexpr const char* kWholeValueKeys[] = {"Form", "UserControl", "PropertyPage", "UserDocument",
                                           "Designer"};

Key KeyOf(const char* text, std::size_t begin, std::size_t end) {
    if (end - begin > 12) return Key::kOther;  // longer than any of them
    char key[16];
    std::memcpy(key, text + begin, end - begin);
    key[end - begin] = '\0';
    for (const char* whole : kWholeValueKeys) {
        if (SameText(key, whole, true)) return Key::kForm;
    }
    if (SameText(key, "Module", true) || SameText(key, "Class", true)) return Key::kNamed;
    return Key::kOther;
}

}  // namespace

GrammarOutcome ScanVbp(const char* text, std::size_t size, const ValueSink& sink) {
    std::size_t line = 0;
    while (line < size) {
        std::size_t lineEnd = scan::Find(text, line, size, '\n');
        std::size_t equals = scan::Find(text, line, lineEnd, '=');
        if (equals < lineEnd) {
            Key key = KeyOf(text, line, equals);
            std::size_t begin = lineEnd;
            if (key == Key::kForm) {
                begin = equals + 1;
            } else if (key == Key::kNamed) {
                std::size_t semicolon = scan::Find(text, equals + 1, lineEnd, ';');
                if (semicolon < lineEnd) {
                    begin = semicolon + 1;
                    while (begin < lineEnd && text[begin] == ' ') ++begin;
                } else {
                    key = Key::kOther;  // no semicolon on its own line: nothing
                }
            }
            if (key != Key::kOther) {
                std::size_t end = lineEnd;
                if (end > begin && text[end - 1] == '\r') --end;
                if (GrammarOutcome r = scan::YieldRange(sink, text, begin, end);
                    r != GrammarOutcome::kOk)
                    return r;
            }
        }
        line = lineEnd + 1;
    }
    return GrammarOutcome::kOk;
}

}  // namespace lm
