#include "engine/projects/workspace_reader.h"

#include <new>
#include <string>

#include "engine/kinds.h"
#include "engine/projects/grammars.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

struct WorkspaceContext {
    Listing* listing;
    const ProjectSource* source;
    NestedReader readNested;
    TextForm form;
};

// A project that cannot be read is listed as missing and the scan goes on;
// exhausted memory ends it. A path that the system cannot spell is missing
// without a look.
GrammarOutcome ReadOneProject(void* context, const char* value) {
    auto* c = static_cast<WorkspaceContext*>(context);
    SystemName name = SystemNameOf(value, c->form);
    bool openable = name.complete && name.text.size() <= kMaxPathLength;
    return GoOnUnlessNoMemory(ReadNamedProject(*c->listing, *c->source, c->readNested, name,
                                               openable, ProjectFormat::kDsp));
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        const ProjectSource& source, NestedReader readNested) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kPlain);
    WorkspaceContext context = {&listing, &source, readNested, decoded.form};
    ValueSink sink = {ReadOneProject, &context};
    return ReadOutcomeOf(ScanWorkspace(decoded.text.c_str(), decoded.text.size(), sink));
}

}  // namespace

ReadOutcome ReadWorkspaceText(Listing& listing, const char* text, std::size_t size,
                              const ProjectSource& source, NestedReader readNested) {
    try {
        return ReadDecoded(listing, text, size, source, readNested);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
