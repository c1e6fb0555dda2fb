// MSBuild's item item paths on the disk, as Visual Studio expands them
// on Windows: "*" (any characters of one name), "?" (one character) and
// "**" (any number of directories), "/" and "\" alike, names matched with
// ASCII case ignored. Item paths and results are in the system code
// page (Utf8ToSystem of what the grammar read) and stepped by whole
// characters, so a second byte 0x5C (表 is 0x95 0x5C) is never a separator.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/count_result.h"
#include "support/resolve_path.h"

namespace lm {

// Splits an Include, Exclude or Remove value at every ";", takes blanks
// (space, tab, CR, LF) off both ends of each part and drops empty parts.
// MSBuild's %XX escapes stay: "%3B" splits nothing.
std::vector<std::string> SplitItemPaths(std::string_view value);

// Each "%" and two hexadecimal digits to the byte they stand for.
std::string UnescapeItemPath(std::string_view itemPath);

// True when itemPath holds a "*" or "?" that is not escaped (%2A, %3F).
bool HasWildcard(std::string_view itemPath);

// Compares paths as Windows compares file names: ASCII letters without
// case, "/" equal to "\", other characters byte by byte. < 0, 0 or > 0.
int ComparePathsAsWindows(std::string_view a, std::string_view b);
bool SamePathAsWindows(std::string_view a, std::string_view b);

// Sorts paths as ComparePathsAsWindows orders them, each path once: of
// the spellings of one path (a.c and A.c in a case-sensitive folder) the
// one whose bytes sort first stays. A long list is sorted on up to
// `threads` threads; the result is the same on any number.
void SortPathsAsWindows(std::vector<std::string>& paths, unsigned threads = 1);

// True when the relative path (as written, "\" or "/") matches itemPath, both
// taken from the same directory: "." steps are dropped and "x\.." steps
// cancel first.
bool MatchesItemPath(std::string_view itemPath, std::string_view path);

enum class [[nodiscard]] GlobOutcome{
    kExpanded,  // the item path had wildcards; paths are the files found (maybe none)
    kLiteral,   // no wildcard: paths holds the item path unescaped, found or not
    kIllegal,   // an item path MSBuild takes as written ("**" within a name, "...",
                // ":" past a drive): paths holds it unescaped
};

struct GlobResult {
    GlobOutcome outcome;
    // Relative to the project's directory as the item path is ("..\shared\a.c"),
    // or absolute when it is; "\" separators; sorted by
    // ComparePathsAsWindows, each once; the excluded ones taken off.
    std::vector<std::string> paths;
};

// Expands one item path against baseDir, the project's directory as a
// native path (never the current directory). Every exclude item path
// (wildcards allowed) is matched against the results as paths, not looked
// up. "**" does not descend into linked directories (no cycles); a
// directory that cannot be listed adds nothing. With names, the directory
// that the names before the first wildcard lead to is looked up in other
// letter case when it is not there as written (names found keep the
// spelling the item path gives them). The directories are listed on up to
// `threads` threads; the result is the same on any number.
GlobResult ExpandItemPath(const std::string& baseDir, std::string_view itemPath,
                          const std::vector<std::string>& excludes,
                          const PathResolver* names = nullptr, unsigned threads = 1);

// ExpandItemPath's paths as the walk's threads wrote them: each in the
// store, a NUL after it, so that a listing can take them as they are.
struct GlobNames {
    GlobOutcome outcome;
    std::vector<std::string_view> paths;  // in the order of GlobResult::paths
    PathStore store;
};

GlobNames ExpandItemPathNames(const std::string& baseDir, std::string_view itemPath,
                              const std::vector<std::string>& excludes,
                              const PathResolver* names = nullptr, unsigned threads = 1);

// An item element's whole Include with its Exclude: the item paths in
// order, each expanded, each path once (the first time it comes).
std::vector<std::string> ExpandInclude(const std::string& baseDir, std::string_view include,
                                       std::string_view exclude);

}  // namespace lm
