// Reading a project or workspace into a count job's file list.
#pragma once

#include <cstdint>

#include "engine/count_job.h"

namespace lm {

// One project file, read in `format` (1 .dsp, 3 .vbp, 4 .vcproj). 0 on
// success; 1 when the file cannot be opened or read, or the format is none
// of those; 2 when memory runs out (the list is then emptied).
int ReadProject(CountJob& job, const char* path, std::uint16_t format);

// A Visual C++ 6 workspace: every project entry, read as a .dsp. 0 once the
// workspace was read (projects that cannot be read go to the missing list);
// 1 when the workspace cannot be opened or is empty; 2 when memory runs out.
int ReadWorkspace(CountJob& job, const char* path);

// Internal to the readers: a project read through a workspace, whose
// relative paths are joined to `projectDir` (null: stored as written).
int ReadProjectIn(CountJob& job, const char* path, std::uint16_t format, const char* projectDir);

}  // namespace lm
