#include "engine/workspace_reader.h"

#include <string>

#include "engine/grammars.h"
#include "engine/kinds.h"
#include "engine/project_reader.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// The directory part of a project path, or empty when its files are named as
// written: a path without a separator, or one in ".".
std::string ProjectDirOf(const char* projectPath) {
    std::string dir(TextLength(projectPath) + 1, '\0');
    DirectoryOf(&dir[0], projectPath);
    dir.resize(TextLength(dir.c_str()));
    if (dir == projectPath || dir == ".") return std::string();
    if (dir.empty() && IsSeparator(projectPath[0])) dir.assign(1, projectPath[0]);
    return dir;
}

struct WorkspaceContext {
    Listing* listing;
    const ProjectLoader* load;
};

// A project that cannot be read is listed as missing and the scan goes on;
// exhausted memory ends it.
int ReadOneProject(void* context, const char* projectPath) {
    auto* c = static_cast<WorkspaceContext*>(context);
    Listing& listing = *c->listing;
    HeapBuffer text;
    std::size_t size = 0;
    ReadOutcome r = (*c->load)(projectPath, text, &size);
    std::uint32_t index = listing.ProjectCount();
    ProjectStatus status = r == ReadOutcome::kOk ? ProjectStatus::kRead : ProjectStatus::kMissing;
    if (r == ReadOutcome::kNoMemory ||
        !listing.AddProject(projectPath, ProjectKindCode(kFormatDsp), status))
        return 2;
    if (r == ReadOutcome::kOk) {
        listing.BeginProject(index, ProjectDirOf(projectPath).c_str(), kCountCStyle);
        r = ReadProjectText(listing, text.Data(), size, kFormatDsp);
        if (r == ReadOutcome::kNoMemory) return 2;
    }
    if (r != ReadOutcome::kOk) {
        listing.Result().projects[index].status = ProjectStatus::kMissing;
        if (!listing.AddMissingProject(projectPath)) return 2;
    }
    return 0;
}

}  // namespace

ReadOutcome ReadWorkspaceText(Listing& listing, const char* text, std::size_t size,
                              const ProjectLoader& load) {
    WorkspaceContext context = {&listing, &load};
    ValueSink sink = {ReadOneProject, &context};
    int r = ScanWorkspace(text, size, sink);
    if (r == 0) return ReadOutcome::kOk;
    return r == 2 ? ReadOutcome::kNoMemory : ReadOutcome::kCannotOpen;
}

}  // namespace lm
