// Turning the names of one count into the paths that the system opens. The
// directory that relative names resolve against is fixed when the count
// starts: the process's current directory is read once, at that moment, and
// never changed, so a count never depends on what ran before it and threads
// may open files side by side.
#pragma once

#include <string>

namespace lm {

class PathResolver {
  public:
    // Fixes the directory of the chosen file; a relative chosen name is taken
    // against the directory that is current now. False when that directory
    // cannot be had.
    [[nodiscard]] bool Init(const char* chosen);

    // The chosen file as the system opens it.
    const std::string& Chosen() const { return chosen_; }

    // A name as a project writes it ("\" or "/" between its parts, relative
    // to the chosen file's directory, or absolute) as the system opens it.
    void Resolve(const char* listed, std::string& out) const;

  private:
    std::string chosen_;
    std::string dir_;   // with its trailing separator
    std::string root_;  // Windows: "C:" or "\\server\share", for "\name"
};

}  // namespace lm
