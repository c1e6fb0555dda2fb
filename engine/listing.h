// What the project readers append to: the files of one count, in the order
// the projects name them, each joined to the directory of the project that
// names it, and the projects of a workspace, solution or group.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>

#include "engine/count_result.h"

namespace lm {

class Listing {
  public:
    explicit Listing(CountResult& result) : result_(result) {}

    // The files added from now on belong to project `index` (kNoProject for
    // none), count under `mode`, and have their relative names joined to dir
    // (as the chosen file's directory sees it; empty: that directory).
    void BeginProject(std::uint32_t index, const char* dir, CountMode mode);

    // Adds a file as its project writes it. False when no memory can be had
    // (nothing is added then).
    [[nodiscard]] bool AddFile(const char* value);

    // Adds a file that is listed missing whatever its length and never
    // opened: a name that the system code page cannot spell. False without
    // memory.
    [[nodiscard]] bool AddMissingFile(const char* value);

    // From now on a file whose joined name is already listed (compared as
    // Windows compares names, "." and "x\.." steps taken out) is not listed
    // again: the first project that names it owns it. Solutions and today's
    // projects list each file once; the old workspaces list what they name.
    void ListEachFileOnce() { unique_ = true; }

    // Adds a project entry; false without memory. Its index is the number of
    // projects before it.
    [[nodiscard]] bool AddProject(const char* path, KindCode kind, ProjectStatus status);

    // Lists a project that could not be read; false without memory.
    [[nodiscard]] bool AddMissingProject(const char* path);

    std::uint32_t ProjectCount() const {
        return static_cast<std::uint32_t>(result_.projects.size());
    }
    CountResult& Result() { return result_; }

  private:
    bool Add(const char* value, bool missing);

    CountResult& result_;
    std::uint32_t project_ = kNoProject;
    std::string dir_;  // with its trailing separator, or empty
    CountMode mode_ = CountMode::kCStyle;
    std::string joined_;
    bool unique_ = false;
    std::unordered_set<std::string> seen_;  // PathKey of every listed name, when unique_
};

// The form in which two names of one file compare equal: "/" as "\", ASCII
// letters in upper case, "." names dropped and "x\.." cancelled, stepped by
// whole characters of the system code page.
std::string PathKey(const char* path, std::size_t length);

}  // namespace lm
