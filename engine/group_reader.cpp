/*
 * Reads a project group's text and records each project it names in one Listing. ReadGroupText
 * decodes the text and runs ScanVbg over it, which hands values to ReadOneProject through an
 * untyped context; that callback loads the project with the caller's loader and parses it into the
 * same listing. An unreadable project is recorded as missing and does not fail the group, while
 * running out of memory does.
 */
#include "engine/group_reader.h"

#include <new>
#include <string>

#include "engine/project_names.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/vbg_grammar.h"
#include "support/path.h"

namespace lm {
namespace {

struct GroupContext {
    Listing* listing;
    const ProjectLoader* load;
    TextForm form;
};

int ReadOneProject(void* context, std::string_view value) {
    auto* c = static_cast<GroupContext*>(context);
    Listing& listing = *c->listing;
    SystemName name = SystemNameOf(value, c->form);
    const char* path = name.text.c_str();
    // An incomplete or overlong name never reaches the loader and ends up as missing.
    bool openable = name.complete && name.text.size() <= kMaxPathLength;
    HeapBuffer text;
    std::size_t size = 0;
    ReadOutcome r = openable ? (*c->load)(path, text, &size) : ReadOutcome::kCannotOpen;
    if (r == ReadOutcome::kNoMemory) return 2;
    // Taken before AddProject, so that it is the new entry's index.
    std::uint32_t index = listing.ProjectCount();
    ProjectStatus status = r == ReadOutcome::kOk ? ProjectStatus::kRead : ProjectStatus::kMissing;
    if (!listing.AddProject(path, ProjectKindCode(kFormatVbp), status)) return 2;
    if (r == ReadOutcome::kOk) {
        listing.BeginProject(index, ProjectDirOf(name.text).c_str(),
                             CountModeOf(ProjectKindCode(kFormatVbp)));
        r = ReadProjectText(listing, text.Data(), size, kFormatVbp);
        if (r == ReadOutcome::kNoMemory) return 2;
    }
    if (r != ReadOutcome::kOk) {
        // Also reached when the file loaded but its text could not be read: this takes back the
        // kRead set above.
        listing.Result().projects[index].status = ProjectStatus::kMissing;
        if (!listing.AddMissingProject(path)) return 2;
    }
    return 0;
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        const ProjectLoader& load) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kPlain);
    GroupContext context = {&listing, &load, decoded.form};
    int r = ScanVbg(decoded.text.c_str(), decoded.text.size(), TextSink{ReadOneProject, &context});
    if (r == 0) return ReadOutcome::kOk;
    // 2 is ReadOneProject's code for running out of memory.
    return r == 2 ? ReadOutcome::kNoMemory : ReadOutcome::kCannotOpen;
}

}  // namespace

ReadOutcome ReadGroupText(Listing& listing, const char* text, std::size_t size,
                          const ProjectLoader& load) {
    try {
        return ReadDecoded(listing, text, size, load);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
