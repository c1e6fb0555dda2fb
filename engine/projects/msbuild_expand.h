// MSBuild's property expansion, as an evaluation of a project needs it:
// $(Name) (names without regard to case), and the property functions that
// real projects name their folders with:
//   $([MSBuild]::GetDirectoryNameOfFileAbove(dir, file))
//   $([MSBuild]::GetPathOfFileAbove(file, dir))
//   $([MSBuild]::NormalizeDirectory(parts...))
//   $([MSBuild]::EnsureTrailingSlash(path))
//   $([System.IO.Path]::Combine(parts...))
//   $([System.IO.Path]::GetFullPath(path))
//   $(Name.TrimEnd('\'))  (and TrimEnd of a function's result)
// Every text here is UTF-8. Paths are "listed" paths: as the chosen file's
// directory sees them ("." is that directory, "..\x" above it), or absolute;
// "\" is the separator that is added. A directory that MSBuild gives with a
// trailing separator (ProjectDir, SolutionDir, MSBuildThisFileDirectory)
// ends in "\" here too, the chosen file's own directory as ".\".
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/listing.h"

namespace lm {

// Texts longer than this (the longest Windows path) are no name: they are
// taken as written, never parsed.
constexpr std::size_t kMaxMsbuildName = kLongestWindowsPath;

// A stretch of an expanded text that came from one reference.
struct ValueSpan {
    std::size_t begin;
    std::size_t end;
    // Starts with a listed path (a directory property, a path function), so
    // a name that starts there is not joined to the project's directory.
    bool anchored;
    // Made with a property that nothing defines or a function not known
    // here: a name made of it is not the name MSBuild would see.
    bool unknown;
    // A reference to one of the names the caller asked about.
    bool named;
};

struct PropertyValue {
    std::string text;
    std::vector<ValueSpan> spans;  // in text order

    static PropertyValue Plain(std::string text) { return PropertyValue{std::move(text), {}}; }
    // The whole text a listed path (a directory).
    static PropertyValue Path(std::string text);
    bool Unknown() const;
};

// A project's properties, names compared without regard to ASCII case.
// Fixed ones (reserved and global) keep their first value.
class PropertyTable {
  public:
    const PropertyValue* Find(std::string_view name) const;
    // False (and nothing changes) when name is fixed.
    bool Set(std::string_view name, PropertyValue value);
    void SetFixed(std::string_view name, PropertyValue value);

  private:
    struct Entry {
        PropertyValue value;
        bool fixed;
    };
    std::unordered_map<std::string, Entry> entries_;  // by upper-case name
};

// What expansion reaches beyond the properties.
struct ExpandScope {
    const PropertyTable* properties;
    // The file being read: MSBuildThisFile, MSBuildThisFileName,
    // MSBuildThisFileDirectory (listed, ending in "\").
    std::string_view thisFile;
    std::string_view thisFileName;
    std::string_view thisFileDirectory;
    // The project's directory, ending in "\": relative paths of functions
    // and conditions are taken from there.
    std::string_view projectDirectory;
    // True when a listed path names an existing file or directory.
    const std::function<bool(const std::string& listed)>* exists;
    // How many directories stand above the chosen file's directory (the
    // walks up of the *Above functions stop at the root).
    std::size_t levelsAboveBase;
    // The bytes that substituted values may still add to expansions in this
    // evaluation; null: no limit. A property that refers to itself twice
    // doubles with each file that sets it, so that a crafted project of a few
    // kilobytes would otherwise ask for gigabytes: once the budget is spent,
    // a reference stays as written, as one that cannot be expanded does.
    std::size_t* budget = nullptr;
};

enum class ExpandMode {
    kName,       // an item's name: an undefined or unknown reference stays as written
    kValue,      // a property's value: an undefined property is empty
    kCondition,  // the same, as conditions and function arguments take it
};

// What a part [begin, end) of an expanded text holds.
struct PartFlags {
    bool anchored = false;
    bool unknown = false;
    bool named = false;
};
PartFlags FlagsOfPart(const PropertyValue& value, std::size_t begin, std::size_t end);

// Expands every $(...) of text. names (nameCount of them), when given, are
// property names whose references are marked `named`.
PropertyValue ExpandProperties(std::string_view text, const ExpandScope& scope, ExpandMode mode,
                               const std::string_view* names = nullptr, std::size_t nameCount = 0);

// Listed-path helpers shared with the evaluator.

// "." steps out, "x\.." cancelled, separators as single "\"; a relative path
// keeps its leading ".." steps, and the chosen file's directory itself is ".".
std::string NormalizeListed(std::string_view path);

// An expanded value as a listed path: one that starts with a listed path
// (a directory property, a path function) or is rooted is that path;
// another is relative to the project's directory. Normalized.
std::string ListedPathOf(const PropertyValue& value, std::string_view projectDirectory);

// True for "C:\...", "\...", "/..." and "\\server\...".
bool IsRootedListed(std::string_view path);

// dir (any form) with one trailing "\".
std::string WithTrailingSeparator(std::string_view dir);

// name joined to dir unless name is rooted; normalized.
std::string CombineListed(std::string_view dir, std::string_view name);

// The directory above a normalized listed directory; false at the root
// (levelsAboveBase: how far a relative path may climb).
bool ParentListed(const std::string& dir, std::size_t levelsAboveBase, std::string* parent);

}  // namespace lm
