// What makes a directory itself, whatever path reaches it (a link, a
// junction, "x\.."): a walk that follows links lists each directory once.
// Variants: dir_identity_posix.cpp (device and inode) and dir_identity_win.cpp
// (volume serial number and file index).
#pragma once

#include <cstdint>
#include <string>

namespace lm {

struct DirIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    bool operator<(const DirIdentity& other) const {
        return volume != other.volume ? volume < other.volume : file < other.file;
    }
};

// True, with *id set, when nativePath names a directory (or a link to one).
bool IdentifyDirectory(const std::string& nativePath, DirIdentity* id);

}  // namespace lm
