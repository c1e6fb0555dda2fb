// A Visual Studio solution (.sln, .slnx): every project it names, each read
// by the reader of its extension (.vcxproj, .vcxitems, .vbproj, .csproj,
// .shproj, .projitems, .vcproj) with its names joined to its own directory.
// Projects of other kinds (setup, database, script projects, web sites) are
// entries that are not counted; solution folders are no projects, and the
// files of their solution items belong to the solution itself, an entry
// made for its first item. A file that several projects name belongs to the
// first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/listing.h"
#include "engine/projects/project_source.h"

namespace lm {

// Reads the solution text (size bytes and a NUL) in `format` (kSln or
// kSlnx), each project it names loaded through source and read by
// readNested. A project that cannot be read is listed missing and the rest
// are read; only exhausted memory ends the read early.
ReadOutcome ReadSolutionText(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectSource& source,
                             NestedReader readNested);

// Reads one project that a solution names, as the chosen file's directory
// sees it (path, in the system code page; complete false: the system cannot
// spell it, and it is missing without a look), into a new ProjectEntry; an
// MSBuild project in configuration ("Release|Win32"; empty: the source's or
// its own default). utf8: the name as written when the system cannot spell
// it (for the UTF-8 outputs).
ReadOutcome ReadSolutionProject(Listing& listing, const std::string& path, bool complete,
                                const std::string& solutionDir, const ProjectSource& source,
                                NestedReader readNested,
                                const std::string& configuration = std::string(),
                                std::string_view utf8 = std::string_view());

}  // namespace lm
