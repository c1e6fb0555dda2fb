// A Visual C++ 6 workspace (.dsw): every project entry, read as a .dsp, its
// files joined to the project's directory.
#pragma once

#include <cstddef>

#include "engine/listing.h"
#include "engine/projects/project_source.h"

namespace lm {

// Reads every project that the workspace text (size bytes and a NUL) names,
// each loaded through source and read by readNested. A project that cannot be read is listed as
// missing and the rest are read; only exhausted memory ends the read early.
ReadOutcome ReadWorkspaceText(Listing& listing, const char* text, std::size_t size,
                              const ProjectSource& source, NestedReader readNested);

}  // namespace lm
