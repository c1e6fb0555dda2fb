// A fresh directory for one test, removed with everything in it at the end,
// and a guard that puts the current directory back (counts change it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lm::test {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, in the platform's own spelling, without a trailing separator.
    const std::string& Path() const { return path_; }
    // Path() joined with a relative name ("/" or "\" between its names; a
    // "\" only where it is a whole character in the ANSI code page).
    std::string Join(const std::string& relative) const;

    // Writes bytes to relative (its directories made as needed); false on failure.
    bool Write(const std::string& relative, const std::string& bytes) const;
    bool MakeDir(const std::string& relative) const;

    // A sparse file of size bytes holding only the given bytes at their
    // offsets (files of several GiB that take no disk); false on failure.
    struct Placed {
        std::uint64_t at;
        std::string bytes;
    };
    bool WriteSparse(const std::string& relative, std::uint64_t size,
                     const std::vector<Placed>& placed) const;

  private:
    std::string path_;
};

class CurrentDirGuard {
  public:
    CurrentDirGuard();
    ~CurrentDirGuard();
    CurrentDirGuard(const CurrentDirGuard&) = delete;
    CurrentDirGuard& operator=(const CurrentDirGuard&) = delete;

  private:
    std::string saved_;
};

// The platform's separator.
char NativeSeparator();

}  // namespace lm::test
