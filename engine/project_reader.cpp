/*
 * Chooses the reader for a project's format and reports its result as a ReadOutcome. Workspaces go
 * to ReadWorkspaceText along with the loader; other formats are scanned here, each value passing
 * through AppendValue into the listing.
 */
#include "engine/project_reader.h"

#include "engine/grammars.h"
#include "engine/kinds.h"
#include "engine/workspace_reader.h"

namespace lm {
namespace {

// Every value the grammar yields goes to the listing; running out of memory
// stops the scan.
int AppendValue(void* context, const char* value) {
    // FromScan takes 2 for kNoMemory, so the two must agree.
    return static_cast<Listing*>(context)->AddFile(value) ? 0 : 2;
}

ReadOutcome FromScan(int r) {
    if (r == 0) return ReadOutcome::kOk;
    return r == 2 ? ReadOutcome::kNoMemory : ReadOutcome::kCannotOpen;
}

}  // namespace

KindCode ProjectKindCode(std::uint16_t format) {
    for (const KindEntry& entry : kKindTable) {
        if (KindCategoryOf(entry.code) == kCategoryProject && ProjectFormatOf(entry.code) == format)
            return entry.code;
    }
    return kUndefinedKind.code;
}

// Files go under whatever project and directory the listing's last BeginProject set, so that call
// comes first.
ReadOutcome ReadProjectText(Listing& listing, const char* text, std::size_t size,
                            std::uint16_t format) {
    ValueSink sink = {AppendValue, &listing};
    switch (format) {
        case kFormatDsp:
            return FromScan(ScanDsp(text, size, sink));
        case kFormatVbp:
            return FromScan(ScanVbp(text, size, sink));
        case kFormatVcproj:
            return FromScan(ScanVcproj(text, size, sink));
        default:
            return ReadOutcome::kCannotOpen;
    }
}

ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             std::uint16_t format, const ProjectLoader& load) {
    if (format == kFormatDsw) {
        // An empty workspace counts as unreadable; for the other formats an empty text still goes
        // to the scanner.
        if (size == 0) return ReadOutcome::kCannotOpen;
        return ReadWorkspaceText(listing, text, size, load);
    }
    listing.BeginProject(kNoProject, "", CountModeOf(ProjectKindCode(format)));
    return ReadProjectText(listing, text, size, format);
}

}  // namespace lm
