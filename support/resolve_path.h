// Turning the names of one count into the paths that the system opens. The
// directory that relative names resolve against is fixed when the count
// starts: the process's current directory is read once, at that moment, and
// never changed, so a count never depends on what ran before it and threads
// may open files side by side. Names that a project wrote in another letter
// case than the disk's are found through the resolver's NameCase, whose
// directory listings last as long as the resolver (one count).
#pragma once

#include <string>

#include "support/name_case.h"

namespace lm {

class PathResolver {
  public:
    // Fixes the directory of the chosen file; a relative chosen name is taken
    // against the directory that is current now, and one that does not exist
    // as written is spelt as the disk has it. False when that directory
    // cannot be had.
    [[nodiscard]] bool Init(const char* chosen);

    // The chosen file as the system opens it.
    const std::string& Chosen() const { return chosen_; }

    // A name as a project writes it ("\" or "/" between its parts, relative
    // to the chosen file's directory, or absolute) as the system opens it.
    void Resolve(const char* listed, std::string& out) const;

    // A native path that does not exist as written, as the disk spells it
    // (NameCase::Find). Safe on several threads at once.
    [[nodiscard]] bool FindIgnoringCase(const std::string& native, std::string& found) const {
        return case_.Find(native, found);
    }

    // The form in which two names of one file, as projects write them, are
    // equal: relative or absolute, "." and ".." taken out, case resolved.
    std::string Identity(const char* listed) const;

  private:
    NameCase case_;
    std::string chosen_;
    std::string dir_;   // with its trailing separator
    std::string root_;  // Windows: "C:" or "\\server\share", for "\name"
};

}  // namespace lm
