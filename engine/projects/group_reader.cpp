/*
 * Decodes a project group's text and reads each project it names into the listing, in the order of
 * the text. ReadDecoded keeps the decoded text and a GroupContext on its stack for the length of
 * the scan, and ScanVbg hands that context back to ReadOneProject with each value. A
 * std::bad_alloc from any of these steps becomes kNoMemory in ReadGroupText.
 */
#include "engine/projects/group_reader.h"

#include <new>
#include <string>

#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/vbg_grammar.h"
#include "support/path.h"

namespace lm {
namespace {

struct GroupContext {
    Listing* listing;
    const ProjectSource* source;
    NestedReader readNested;
    TextForm form;
};

GrammarOutcome ReadOneProject(void* context, std::string_view value) {
    auto* c = static_cast<GroupContext*>(context);
    SystemName name = SystemNameOf(value, c->form);
    // An incomplete or overlong name is still passed on, marked as not openable, so that its
    // project is listed missing and not silently dropped.
    bool openable = name.complete && name.text.size() <= kMaxPathLength;
    return GoOnUnlessNoMemory(ReadNamedProject(*c->listing, *c->source, c->readNested, name,
                                               openable, ProjectFormat::kVbp));
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        const ProjectSource& source, NestedReader readNested) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kPlain);
    GroupContext context = {&listing, &source, readNested, decoded.form};
    return ReadOutcomeOf(
        ScanVbg(decoded.text.c_str(), decoded.text.size(), TextSink{ReadOneProject, &context}));
}

}  // namespace

ReadOutcome ReadGroupText(Listing& listing, const char* text, std::size_t size,
                          const ProjectSource& source, NestedReader readNested) {
    try {
        return ReadDecoded(listing, text, size, source, readNested);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
