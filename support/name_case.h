// Finding a file by a name that its project wrote in another letter case.
// Windows ignores ASCII letter case in file names; projects written there
// name ".\iscsicli.c" for ISCSICLI.C and "..\Test\x.c" for test/. On a file
// system that keeps case apart, a name that does not exist as written is
// looked up name by name in its directory's listing, ASCII letters without
// case: where several entries match, the one whose bytes sort first. Each
// directory is listed at most once per NameCase (one count), and lookups
// may run on several threads at once. Variants: name_case_posix.cpp (the
// lookup) and name_case_win.cpp (the system already does it).
#pragma once

#include <memory>
#include <string>

namespace lm {

class NameCase {
  public:
    NameCase();
    ~NameCase();
    NameCase(const NameCase&) = delete;
    NameCase& operator=(const NameCase&) = delete;

    // The spelling on disk of a native path that does not exist as written:
    // "." and ".." taken out, every name that is not found replaced by the
    // entry of its directory that matches it without case. False when the
    // path exists as written (there is nothing else to find), when some name
    // matches nothing, and always on Windows.
    [[nodiscard]] bool Find(const std::string& native, std::string& found) const;

    // The form in which two native paths of one file are equal: "." and ".."
    // taken out and case resolved as Find resolves it; the names past the
    // first that matches nothing in upper case, as Windows would compare
    // them. On Windows the whole path in upper case (ASCII letters).
    std::string Identity(const std::string& native) const;

  private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

}  // namespace lm
