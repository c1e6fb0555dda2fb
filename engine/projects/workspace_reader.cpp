#include "engine/projects/workspace_reader.h"

#include <new>
#include <string>

#include "engine/kinds.h"
#include "engine/projects/grammars.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/project_reader.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

struct WorkspaceContext {
    Listing* listing;
    const ProjectLoader* load;
    TextForm form;
};

// A project that cannot be read is listed as missing and the scan goes on;
// exhausted memory ends it. A path that the system cannot spell is missing
// without a look.
int ReadOneProject(void* context, const char* value) {
    auto* c = static_cast<WorkspaceContext*>(context);
    SystemName name = SystemNameOf(value, c->form);
    bool openable = name.complete && name.text.size() <= kMaxPathLength;
    return ReadNamedProject(*c->listing, *c->load, name, openable, kFormatDsp) ==
                   ReadOutcome::kNoMemory
               ? 2
               : 0;
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        const ProjectLoader& load) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kPlain);
    WorkspaceContext context = {&listing, &load, decoded.form};
    ValueSink sink = {ReadOneProject, &context};
    int r = ScanWorkspace(decoded.text.c_str(), decoded.text.size(), sink);
    if (r == 0) return ReadOutcome::kOk;
    return r == 2 ? ReadOutcome::kNoMemory : ReadOutcome::kCannotOpen;
}

}  // namespace

ReadOutcome ReadWorkspaceText(Listing& listing, const char* text, std::size_t size,
                              const ProjectLoader& load) {
    try {
        return ReadDecoded(listing, text, size, load);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
