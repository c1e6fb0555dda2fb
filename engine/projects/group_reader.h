// A Visual Basic 6 project group (.vbg): every Project= and StartupProject=
// path, relative to the group's directory, read as a .vbp with its files
// joined to the project's directory.
#pragma once

#include <cstddef>

#include "engine/listing.h"
#include "engine/projects/project_source.h"

namespace lm {

// Reads every project that the group text (size bytes and a NUL) names,
// each loaded through source and read by readNested into its own
// ProjectEntry. A project that cannot be
// read is listed missing and the rest are read; only exhausted memory ends
// the read early.
ReadOutcome ReadGroupText(Listing& listing, const char* text, std::size_t size,
                          const ProjectSource& source, NestedReader readNested);

}  // namespace lm
