#include <cstring>

#include "engine/count_dir.h"
#include "engine/grammars.h"
#include "engine/kinds.h"
#include "engine/project_reader.h"
#include "engine/project_text.h"
#include "support/current_dir.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// A project path with a directory part other than "." has its files joined
// to that directory; null when they are stored as written.
const char* ProjectDirOf(char* dir, const char* projectPath) {
    DirectoryOf(dir, projectPath);
    if (SameText(dir, projectPath, false)) return nullptr;  // no separator
    if (SameText(dir, ".", false)) return nullptr;
    if (dir[0] == '\0' && IsSeparator(projectPath[0])) {
        dir[0] = projectPath[0];
        dir[1] = '\0';
    }
    return dir;
}

struct WorkspaceContext {
    CountJob* job;
    ProjectLoader load;
};

// Every entry is read as a .dsp, whatever its extension. A project that
// cannot be read is listed as missing and the scan goes on; exhausted memory
// ends it.
int ReadOneProject(void* context, const char* projectPath) {
    auto* c = static_cast<WorkspaceContext*>(context);
    HeapBuffer text;
    std::size_t size = 0;
    int r = c->load(projectPath, text, &size);
    if (r == 0) {
        char dir[kPathBufferSize];
        r = ReadProjectText(*c->job, text.Data(), size, kFormatDsp, ProjectDirOf(dir, projectPath));
    }
    if (r == 2) return 2;
    if (r != 0) c->job->AddMissingFile(projectPath);
    return 0;
}

// Puts the current directory back when the workspace's projects are read.
class CurrentDirRestorer {
  public:
    CurrentDirRestorer() { saved_ = GetCurrentDir(dir_, sizeof dir_) == 0; }
    ~CurrentDirRestorer() {
        if (saved_) SetCurrentDir(dir_);
    }
    CurrentDirRestorer(const CurrentDirRestorer&) = delete;
    CurrentDirRestorer& operator=(const CurrentDirRestorer&) = delete;

  private:
    char dir_[4096];
    bool saved_;
};

}  // namespace

int ReadWorkspaceText(CountJob& job, const char* text, std::size_t size, ProjectLoader load) {
    WorkspaceContext context = {&job, load};
    ValueSink sink = {ReadOneProject, &context};
    return ScanWorkspace(text, size, sink);
}

int ReadWorkspace(CountJob& job, const char* path) {
    HeapBuffer text;
    std::size_t size = 0;
    int r = LoadProjectText(path, text, &size);
    if (r == 1) job.AddMissingFile(path);
    if (r != 0) return r;
    if (size == 0) return 1;

    // Project paths are relative to the workspace's directory.
    CurrentDirRestorer restorer;
    char dir[kPathBufferSize + 1];
    if (CountDirectoryOf(dir, path) == 0) SetCurrentDir(dir);
    return ReadWorkspaceText(job, text.Data(), size, LoadProjectText);
}

}  // namespace lm
