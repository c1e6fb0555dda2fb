// An MSBuild project (.vcxproj, .vcxitems, .vbproj, .csproj, .projitems)
// listed as Visual Studio's Solution Explorer lists it: evaluated for one
// configuration (msbuild_eval.h), every item that names a file, each once;
// shared items that cannot be read are listed missing; files that the
// project's build writes are build outputs (build_outputs.h); references,
// configurations, capabilities and a build's private lists name no file.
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
    ProjectFormat format;  // kVcxproj, kVcxitems, kVbproj, kCsproj, kShproj or kProjitems
    // The solution's file name ("app.sln"); empty for a project chosen alone.
    std::string solutionFile;
    // The configuration the solution maps the project to ("Release|Win32"),
    // or empty for the one the source asks for, else the project's default.
    std::string configuration;
};

// Appends the files of the project whose text (size bytes and a NUL) is
// given, names joined so that the chosen file's directory finds them.
// Imports come through source.load.
ReadOutcome ReadMsbuildProject(Listing& listing, const char* text, std::size_t size,
                               const MsbuildProject& project, const ProjectSource& source);

}  // namespace lm
