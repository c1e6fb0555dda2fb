// MSBuild item path matching on any item path and path (split at the first 0x01), in
// code page 932: "**" matches every path, "**\*" every path with a name,
// and a path matches itself written as an item path when it has no wildcard,
// escape or dot step. Nothing is looked up on the disk.
#include <string>

#include "engine/projects/msbuild_glob.h"
#include "support/codepage.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool HasDotStep(const std::string& path) {
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            std::string step = path.substr(begin, i - begin);
            if (step == "." || step == "..") return true;
            begin = i + 1;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool chosen = lm::UseAnsiCodePage(lm::kCodePageShiftJis) == 0;
    FUZZ_CHECK(chosen);
    std::string input(reinterpret_cast<const char*>(data), size);
    input = input.substr(0, input.find('\0'));
    std::size_t cut = input.find('\x01');
    std::string itemPath = input.substr(0, cut);
    std::string path = cut == std::string::npos ? itemPath : input.substr(cut + 1);
    (void)lm::MatchesItemPath(itemPath, path);
    (void)lm::SplitItemPaths(itemPath);
    FUZZ_CHECK(lm::MatchesItemPath("**", path));
    bool plain = path.find_first_of("*?%") == std::string::npos && !HasDotStep(path);
    if (plain) {
        FUZZ_CHECK(lm::MatchesItemPath(path, path));
        bool named = path.find_first_not_of("\\/") != std::string::npos;
        if (named) FUZZ_CHECK(lm::MatchesItemPath("**\\*", path));
    }
    FUZZ_CHECK(lm::SamePathAsWindows(path, path));
    return 0;
}
