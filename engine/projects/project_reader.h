// Reading a project, workspace, solution or group into the listing of a count.
#pragma once

#include <cstddef>

#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/projects/project_source.h"

namespace lm {

// The chosen file's text (size bytes and a NUL) read in `format`; the
// projects that a workspace, solution or group names come through source.
ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectSource& source);
ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectLoader& load);

// The steps over texts already in memory (size bytes and a NUL).

// The NestedReader that the readers of workspaces, solutions and groups are
// handed: a project they name, read by its format's reader.
ReadOutcome ReadNestedProject(Listing& listing, const char* text, std::size_t size,
                              const NestedProject& project, const ProjectSource& source);

// Appends the names that a .dsp, .vbp or .vcproj text yields, joined to the
// directory that the listing's current project has. The text is decoded
// first (a byte order mark, the XML declaration); names of a decoded text
// go to the system code page.
ReadOutcome ReadProjectText(Listing& listing, const char* text, std::size_t size,
                            ProjectFormat format);

}  // namespace lm
