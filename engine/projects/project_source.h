// What the project readers reach beyond the text they are given: the
// loader of the projects a text names, the directory wildcards are listed
// from, and the reader of a nested project. A reader of workspaces,
// solutions or groups is handed the nested reader instead of including the
// dispatcher (project_reader.h), so every reader depends one way down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/projects/project_text.h"
#include "support/resolve_path.h"
#include "support/scoped_handle.h"

namespace lm {

// Loads the project that a workspace names (as the chosen file's directory
// sees it) into text (size bytes and a NUL).
using ProjectLoader =
    std::function<ReadOutcome(const char* listedPath, HeapBuffer& text, std::size_t* size)>;

struct ProjectSource {
    ProjectLoader load;
    // The chosen file's directory as the system spells it, ending in its
    // separator: MSBuild's wildcards are listed from there (names as the
    // chosen file's directory sees them). Empty: a wildcard finds nothing.
    std::string nativeBase;
    // True when a name (as the chosen file's directory sees it) is an
    // existing file or directory: MSBuild's Exists() and the searches for
    // files above a folder. Empty: nothing exists.
    std::function<bool(const char* listedPath)> exists;
    // The configuration to evaluate MSBuild projects in ("Release|x64"); for
    // a solution, its configuration. Empty: each project's default.
    std::string configuration;
    // The count's resolver: the disk's spelling of a native path written in
    // another letter case (FindIgnoringCase), for what the readers look up
    // on the disk themselves. Null: names are looked up as written.
    const PathResolver* names = nullptr;
    // The threads that may share a wildcard's directory walk (the count's).
    unsigned walkThreads = 1;
};

// A project that a workspace, solution or group names, its ProjectEntry
// already listed.
struct NestedProject {
    std::uint32_t index;  // its ProjectEntry
    // The project file as the chosen file's directory sees it.
    std::string path;
    // The solution's directory, the same way ("" for the chosen file's).
    std::string solutionDir;
    ProjectFormat format;
    // The solution's file name ("app.sln"); empty for a project chosen alone.
    std::string solutionFile;
    // The configuration the solution maps the project to ("Release|Win32"),
    // or empty for the one the source asks for, else the project's default.
    std::string configuration;
};

// Reads a nested project's text (size bytes and a NUL) into the listing,
// its files joined to its own directory.
using NestedReader = ReadOutcome (*)(Listing& listing, const char* text, std::size_t size,
                                     const NestedProject& project, const ProjectSource& source);

}  // namespace lm
