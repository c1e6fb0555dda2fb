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
GrammarOutcome ReadOneProject(void* context, const char* value) {
    auto* c = static_cast<WorkspaceContext*>(context);
    SystemName name = SystemNameOf(value, c->form, kMaxWorkspacePathLength);
    return GoOnUnlessNoMemory(
        ReadNamedProject(*c->listing, *c->load, name, name.complete, ProjectFormat::kDsp));
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        const ProjectLoader& load) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kPlain);
    WorkspaceContext context = {&listing, &load, decoded.form};
    ValueSink sink = {ReadOneProject, &context};
    return ReadOutcomeOf(ScanWorkspace(decoded.text.c_str(), decoded.text.size(), sink));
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
