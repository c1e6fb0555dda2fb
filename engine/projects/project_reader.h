// Reading a project, workspace, solution or group into the listing of a count.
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

// Where the project texts come from: loads the project that a workspace
// names (as the chosen file's directory sees it) into text (size bytes and a
// NUL).
using ProjectLoader =
    std::function<ReadOutcome(const char* listedPath, HeapBuffer& text, std::size_t* size)>;

// What the readers reach beyond the chosen file's text.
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

// The chosen file's text (size bytes and a NUL) read in `format`; the
// projects that a workspace, solution or group names come through source.
ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             std::uint16_t format, const ProjectSource& source);
ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             std::uint16_t format, const ProjectLoader& load);

// The kind code of the project kind read in `format`.
KindCode ProjectKindCode(std::uint16_t format);

// The steps over texts already in memory (size bytes and a NUL).

// Appends the names that a .dsp, .vbp or .vcproj text yields, joined to the
// directory that the listing's current project has. The text is decoded
// first (a byte order mark, the XML declaration); names of a decoded text
// go to the system code page.
ReadOutcome ReadProjectText(Listing& listing, const char* text, std::size_t size,
                            std::uint16_t format);

}  // namespace lm
