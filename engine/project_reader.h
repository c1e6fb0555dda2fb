// Reading a project or workspace into the listing of a count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/project_text.h"
#include "support/scoped_handle.h"

namespace lm {

// Where the project texts come from: loads the project that a workspace
// names (as it names it) into text (size bytes and a NUL).
using ProjectLoader =
    std::function<ReadOutcome(const char* listedPath, HeapBuffer& text, std::size_t* size)>;

// The chosen project or workspace, its text (size bytes and a NUL) read in
// `format`; the projects that a workspace names come through load.
ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             std::uint16_t format, const ProjectLoader& load);

// The kind code of the project kind read in `format`.
KindCode ProjectKindCode(std::uint16_t format);

// The steps over texts already in memory (size bytes and a NUL).

// Appends the names that a project text read in `format` yields, joined to
// the directory that the listing's current project has.
ReadOutcome ReadProjectText(Listing& listing, const char* text, std::size_t size,
                            std::uint16_t format);

}  // namespace lm
