// What the project readers append to: the files of one count, in the order
// the projects name them, each joined to the directory of the project that
// names it, and the projects of a workspace, solution or group.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/count_result.h"
#include "support/hashed_indices.h"
#include "support/resolve_path.h"

namespace lm {

// The longest path Windows opens (with the \\?\ prefix), in bytes.
constexpr std::size_t kLongestWindowsPath = 32767;

class Listing {
  public:
    // names: the count's resolver, which tells when two names are one
    // file; without one, names that compare equal as Windows compares them
    // are one file.
    explicit Listing(CountResult& result, const PathResolver* names = nullptr);

    // The files added from now on belong to project `index` (kNoProject for
    // none), count under `mode`, and have their relative names joined to dir
    // (as the chosen file's directory sees it; empty: that directory).
    void BeginProject(std::uint32_t index, const char* dir, CountMode mode);

    // Room for the keys of `more` files, which a project reader knows when
    // it has them all at once; without the memory the keys grow as they go.
    void Reserve(std::size_t more);

    // Adds a file as its project writes it. False when no memory can be had
    // (nothing is added then).
    [[nodiscard]] bool AddFile(const char* value);

    // Adds each file as AddFile does, in order. The keys of a long list
    // (a wildcard's 300 000 files) are made first on up to `threads`
    // threads. False without memory (the files before are added then).
    // stored: the names are in Result().names already (a NUL after each),
    // and are not copied again.
    [[nodiscard]] bool AddFiles(const std::vector<const char*>& values, unsigned threads,
                                bool stored = false);

    // Adds a file that is listed missing whatever its length and never
    // opened: a name that the system code page cannot spell. False without
    // memory.
    [[nodiscard]] bool AddMissingFile(const char* value);

    // AddMissingFile for a name that a decoded project wrote (utf8Value)
    // and the system code page cannot spell (systemValue, "?" where it
    // cannot): the UTF-8 outputs show it as written. False without memory.
    [[nodiscard]] bool AddUnspellableFile(const char* systemValue, std::string_view utf8Value);

    // Adds a file that the project's build writes: when it cannot be opened,
    // it is a build output, not a missing file. False without memory.
    [[nodiscard]] bool AddBuiltFile(const char* value);

    // Adds a file that is a build output as named (in a build's output
    // folder), never opened. False without memory.
    [[nodiscard]] bool AddBuildOutput(const char* value);

    // How a file is listed: as AddFile, AddMissingFile, AddBuiltFile and
    // AddBuildOutput list it.
    enum class Listed : std::uint8_t { kFile, kMissing, kBuilt, kBuildOutput };

    // Adds a file whose name (as the project writes it, a NUL after it) is
    // already in Result().names: it is not copied again unless the
    // project's directory is joined to it. False without memory.
    [[nodiscard]] bool AddStored(std::string_view stored, Listed listed);

    // AddUnspellableFile for a name and its UTF-8 spelling that are both
    // in Result().names already. False without memory.
    [[nodiscard]] bool AddStoredUnspellable(std::string_view stored, std::string_view utf8Stored);

    // From now on a file that is already listed is not listed again,
    // however it is written (relative or absolute, "." and "x\.." steps,
    // another letter case): the first project that names it owns it.
    // Solutions and today's projects list each file once; the old
    // workspaces list what they name.
    void ListEachFileOnce() { unique_ = true; }

    // True the first time a project file is named, false when it is one
    // already named, however written. False without memory too (*noMemory
    // set then).
    bool FirstTimeProject(const char* path, bool* noMemory);

    // Adds a project entry; false without memory. Its index is the number of
    // projects before it.
    [[nodiscard]] bool AddProject(const char* path, KindCode kind, ProjectStatus status);

    // Lists a project that could not be read (notXmlLine not 0: it is no
    // XML document, its text ending on that line); false without memory.
    // utf8: the name as written when the code page cannot spell it.
    [[nodiscard]] bool AddMissingProject(const char* path, std::uint32_t notXmlLine = 0,
                                         std::string_view utf8 = std::string_view());

    std::uint32_t ProjectCount() const {
        return static_cast<std::uint32_t>(result_.projects.size());
    }
    CountResult& Result() { return result_; }

  private:
    bool Add(const char* value, Listed listed);
    // stored: value is in result_.names already.
    bool Add(const char* value, std::size_t length, Listed listed, bool stored);
    // After a missing file was added at index: its UTF-8 spelling.
    bool AddSpelling(std::size_t index, const char* systemValue, std::string_view utf8Value,
                     bool stored);
    // With unique_: files the key (its HashOfKey given) of a name not
    // listed yet and returns true; false when the name's file is listed.
    bool Admit(const char* path, std::size_t length, std::string_view key, std::uint32_t hash);
    // Appends the file's record; its name is copied to the result's names,
    // unless it is held there already (stored).
    void Append(const char* path, std::size_t length, Listed listed, bool stored = false);
    // The folded key of a joined name: relative to the chosen file's
    // directory when it lies below it, so that the usual names stay short.
    // Made in key, which it returns.
    const std::string& KeyOf(const char* path, std::size_t length, std::string& key);
    // True when path is the file listed at index (same key already).
    bool SameFile(const char* path, std::size_t length, std::uint32_t index);

    CountResult& result_;
    std::uint32_t project_ = kNoProject;
    std::string dir_;  // with its trailing separator, or empty
    CountMode mode_ = CountMode::kCStyle;
    std::string joined_;
    bool unique_ = false;
    const PathResolver* names_;
    std::string baseKey_;  // the key of the chosen file's directory, ending in "\"
    std::string native_;
    std::string key_;       // the key of the name being added
    std::string otherKey_;  // the key of a listed name that has its hash
    // Every listed file by the hash of its key, when unique_: the key
    // itself is made again from the listed name when a hash matches, so
    // that the index costs a few bytes a file. Two files may have one key
    // (the disk holds both spellings).
    HashedIndices seen_;
    std::unordered_set<std::string> projects_;
};

// The form in which two names of one file compare equal on Windows: "/" as
// "\", ASCII letters in upper case, "." names dropped and "x\.." cancelled,
// stepped by whole characters of the system code page.
std::string PathKey(const char* path, std::size_t length);

// PathKey made in key, whose storage is used again.
void PathKeyInto(const char* path, std::size_t length, std::string& key);

}  // namespace lm
