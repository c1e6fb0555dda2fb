// An MSBuild project (.vcxproj, .vbproj, .vcxitems) read as Visual Studio
// lists its files, without evaluating it: every item of every configuration
// (conditions are not looked at), each file once.
//   - an item's Include names one or more files, split at ";", less its
//     Exclude; "*", "?" and "**" are listed from the disk in sorted order;
//   - an item with Remove and no Include takes the earlier items of its
//     element that match it away;
//   - $(MSBuildThisFileDirectory), $(MSBuildProjectDirectory), $(ProjectDir)
//     and $(SolutionDir) take their values; any other $(...) stays as
//     written, and the name is listed missing;
//   - <Import Project="....vcxitems" /> is read as part of the project, its
//     names as the project's (its $(MSBuildThisFileDirectory) is its own);
//   - an SDK-style .vbproj has the SDK's Compile items **\*.vb first, less
//     bin\** and obj\**, unless EnableDefaultCompileItems (or
//     EnableDefaultItems) is false;
//   - references, configurations, capabilities and the like name no file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/listing.h"
#include "engine/projects/project_source.h"

namespace lm {

struct MsbuildProject {
    std::uint32_t index;  // its ProjectEntry, or kNoProject
    // The project file as the chosen file's directory sees it; empty for the
    // chosen file itself.
    std::string path;
    // The solution's directory, the same way ("" for the chosen file's):
    // $(SolutionDir). A project chosen alone is its own solution.
    std::string solutionDir;
    ProjectFormat format;  // kVcxproj, kVcxitems or kVbproj
};

// Appends the files of the project whose text (size bytes and a NUL) is
// given, names joined so that the chosen file's directory finds them.
// Imported shared items come through source.load; one that cannot be read
// is listed missing.
ReadOutcome ReadMsbuildProject(Listing& listing, const char* text, std::size_t size,
                               const MsbuildProject& project, const ProjectSource& source);

}  // namespace lm
