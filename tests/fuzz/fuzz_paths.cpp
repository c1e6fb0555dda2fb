// The path helpers under code page 932: results are the path's own prefix
// or suffix, cut at a separator or dot that is a whole character.
#include <cstdint>
#include <cstring>
#include <string>

#include "support/codepage.h"
#include "support/path.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool IsLead(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// A byte that code page 932 puts second in a character: never one below 0x40
// (a digit, ".", "/", ":"), so a lead byte before such a byte stands alone.
bool IsTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The character starts of text, walking forward as code page 932 does.
std::string Starts(const std::string& text) {
    std::string starts(text.size(), '0');
    for (std::size_t i = 0; i < text.size();) {
        starts[i] = '1';
        bool pair = IsLead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() &&
                    IsTrail(static_cast<unsigned char>(text[i + 1]));
        i += pair ? 2 : 1;
    }
    return starts;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool chosen = lm::UseAnsiCodePage(932) == 0;
    FUZZ_CHECK(chosen);
    std::string path(reinterpret_cast<const char*>(data), size);
    path = path.substr(0, path.find('\0'));
    std::string out(path.size() + 2, '\x7F');

    lm::FileNameOf(out.data(), path.c_str());
    std::string name = out.c_str();
    lm::DirectoryOf(out.data(), path.c_str());
    std::string dir = out.c_str();
    lm::ExtensionOf(out.data(), path.c_str());
    std::string ext = out.c_str();

    std::string starts = Starts(path);
    std::size_t last = std::string::npos;  // the last separator that starts a character
    std::size_t dot = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (starts[i] != '1') continue;
        if (path[i] == '\\' || path[i] == '/') last = i;
        if (path[i] == '.') dot = i;
    }
    if (last == std::string::npos) {
        FUZZ_CHECK(name == path && dir == path);
    } else {
        FUZZ_CHECK(name == path.substr(last + 1));
        FUZZ_CHECK(dir == path.substr(0, last));
    }
    FUZZ_CHECK(ext == (dot == std::string::npos ? std::string() : path.substr(dot + 1)));
    FUZZ_CHECK(EndsWith(path, name) && EndsWith(path, ext));
    return 0;
}
