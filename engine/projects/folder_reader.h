// Reading a chosen folder as a project: every file of a source kind under it,
// at any depth, in the order Windows sorts their paths, each to count under
// its own extension's rule.
#pragma once

#include <string>

#include "engine/listing.h"
#include "engine/projects/project_text.h"

namespace lm {

// The folders a folder count passes over unless told to keep them: version
// control, Visual Studio's own state, and build output.
inline constexpr const char* kSkippedFolders[] = {".git", ".svn",  ".hg",     ".vs", "bin",
                                                  "obj",  "Debug", "Release", "x64", "ipch"};

// Lists the source files under nativeDir (the folder as the system spells
// it) into listing, named relative to it with "\" between names. A folder
// reached a second time (by a link back up the tree, or a second link to
// it) is not listed again. kCannotOpen when nativeDir itself cannot be
// listed.
ReadOutcome ReadFolderFiles(Listing& listing, const std::string& nativeDir, bool allFolders);

}  // namespace lm
