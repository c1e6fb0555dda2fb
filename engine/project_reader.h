// Reading a project or workspace into a count job's file list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/count_job.h"
#include "support/scoped_handle.h"

namespace lm {

// One project file, read in `format` (1 .dsp, 3 .vbp, 4 .vcproj). 0 on
// success; 1 when the file cannot be opened or read, or the format is none
// of those; 2 when memory runs out (the list is then emptied).
int ReadProject(CountJob& job, const char* path, std::uint16_t format);

// A Visual C++ 6 workspace: every project entry, read as a .dsp. 0 once the
// workspace was read (projects that cannot be read go to the missing list);
// 1 when the workspace cannot be opened or is empty; 2 when memory runs out.
int ReadWorkspace(CountJob& job, const char* path);

// The readers' steps over texts already in memory (size bytes and a NUL).

// Appends the values of a project text read in `format`; relative values are
// joined to projectDir (null: stored as written). Results as ReadProject's.
int ReadProjectText(CountJob& job, const char* text, std::size_t size, std::uint16_t format,
                    const char* projectDir);

// Where a workspace's projects come from: 0 with the text of the project at
// path (size bytes and a NUL), 1 when it cannot be read, 2 without memory.
using ProjectLoader = int (*)(const char* path, HeapBuffer& text, std::size_t* size);

// Reads every project that the workspace text names, through load.
int ReadWorkspaceText(CountJob& job, const char* text, std::size_t size, ProjectLoader load);

}  // namespace lm
