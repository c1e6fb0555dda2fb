// The folder dialog (SHBrowseForFolder), for counting a whole folder.
#pragma once

#include <windows.h>

#include <string>

namespace lm {

// The folder a browse opens on for the name in a box: the name itself when it
// is a folder, else the folder part of it (split on the last '\' or '/' that is
// a character of its own in the system code page, so a second byte 0x5C of a
// double-byte character never splits); empty when the name has no folder part.
std::string StartFolder(const std::string& name);

// Runs the dialog with the given title, opening on start (when it names a
// folder); true with folder set when the user confirmed a file-system folder.
[[nodiscard]] bool ChooseFolder(HWND owner, const std::string& title, const std::string& start,
                                std::string* folder);

}  // namespace lm
