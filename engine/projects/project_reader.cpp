/*
 * Picks the reader for a project format and runs it over a text in memory. Workspaces, solutions
 * and groups go to their own readers, which are handed ReadNestedProject and call back through it
 * for the projects they name. MSBuild formats have one reader, whether chosen or nested; the
 * remaining formats are decoded if need be and scanned here, each value going through a sink into
 * the listing. The listing's current project must be set before such a scan, since names are
 * joined to its directory.
 */
#include "engine/projects/project_reader.h"

#include <new>

#include "engine/kinds.h"
#include "engine/projects/grammars.h"
#include "engine/projects/group_reader.h"
#include "engine/projects/msbuild_reader.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/solution_reader.h"
#include "engine/projects/vcproj_grammar.h"
#include "engine/projects/workspace_reader.h"
#include "support/byte_order_mark.h"

namespace lm {
namespace {

// Passed to the grammars as an untyped pointer and cast back in both sinks. It lives on
// ReadDecoded's stack, which is enough because the scans finish before that function returns.
struct NameContext {
    Listing* listing;
    TextForm form;
};

// Every value the grammar yields goes to the listing; running out of memory
// stops the scan.
GrammarOutcome AppendValue(void* context, const char* value) {
    auto* c = static_cast<NameContext*>(context);
    return KeptOrNoMemory(AddNamedFile(*c->listing, value, c->form));
}

// The counterpart of AppendValue for ScanVcprojUtf8, which yields views with a length instead of C
// strings.
GrammarOutcome AppendText(void* context, std::string_view value) {
    auto* c = static_cast<NameContext*>(context);
    return KeptOrNoMemory(AddNamedFile(*c->listing, value, c->form));
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size,
                        ProjectFormat format) {
    ProjectSyntax syntax =
        format == ProjectFormat::kVcproj ? ProjectSyntax::kXml : ProjectSyntax::kPlain;
    // A plain text without a byte order mark is in the system code page and
    // is read where it lies: decoding would only copy it, and the copy was
    // the project's size again at the peak (7 MB at 100 000 listed files).
    ProjectText decoded = {std::string(), TextForm::kSystemCodePage, 0, true};
    const char* t = text;
    std::size_t n = size;
    // XML is decoded even without a mark, because its declaration may name the encoding. Plain
    // text needs decoding only when a mark shows that it is not in the system code page.
    if (syntax == ProjectSyntax::kXml || ByteOrderMarkOf(text, size) != ByteOrderMark::kNone) {
        decoded = DecodeProjectText(text, size, syntax);
        // From here t points into decoded.text, so decoded must stay alive and unchanged until the
        // scan is over.
        t = decoded.text.c_str();
        n = decoded.text.size();
    }
    // Takes the form after decoding: a .dsp with a UTF-8 mark has its names converted, one without
    // a mark passes them as written.
    NameContext context = {&listing, decoded.form};
    ValueSink sink = {AppendValue, &context};
    switch (format) {
        case ProjectFormat::kDsp:
            return ReadOutcomeOf(ScanDsp(t, n, sink));
        case ProjectFormat::kVbp:
            return ReadOutcomeOf(ScanVbp(t, n, sink));
        case ProjectFormat::kVcproj:
            // A text in the system code page reads as it always has; a
            // decoded one has its values whole.
            if (decoded.form == TextForm::kSystemCodePage)
                return ReadOutcomeOf(ScanVcproj(t, n, sink));
            return ReadOutcomeOf(ScanVcprojUtf8(t, n, TextSink{AppendText, &context}));
        default:
            return ReadOutcome::kCannotOpen;
    }
}

bool IsMsbuildFormat(ProjectFormat format) {
    switch (format) {
        case ProjectFormat::kVcxproj:
        case ProjectFormat::kVcxitems:
        case ProjectFormat::kVbproj:
        case ProjectFormat::kCsproj:
        case ProjectFormat::kShproj:
        case ProjectFormat::kProjitems:
            return true;
        default:
            return false;
    }
}

}  // namespace

ReadOutcome ReadProjectText(Listing& listing, const char* text, std::size_t size,
                            ProjectFormat format) {
    // The strings built while decoding and converting report exhausted memory by throwing; callers
    // expect it as kNoMemory, the one outcome that stops a whole read.
    try {
        return ReadDecoded(listing, text, size, format);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

ReadOutcome ReadNestedProject(Listing& listing, const char* text, std::size_t size,
                              const NestedProject& project, const ProjectSource& source) {
    if (IsMsbuildFormat(project.format)) {
        // The index, solution directory and configuration go along, so that the project is
        // evaluated as the solution names it and not as one chosen alone.
        MsbuildProject msbuild = {project.index,  project.path,         project.solutionDir,
                                  project.format, project.solutionFile, project.configuration};
        return ReadMsbuildProject(listing, text, size, msbuild, source);
    }
    // Must come before the scan: for "lib\a.dsp" it sets the directory "lib", to which the names
    // read next are joined.
    listing.BeginProject(project.index, ProjectDirOf(project.path).c_str(),
                         CountModeOf(ProjectKindCode(project.format)));
    return ReadProjectText(listing, text, size, project.format);
}

ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectSource& source) {
    switch (format) {
        case ProjectFormat::kDsw:
            if (size == 0) return ReadOutcome::kCannotOpen;
            return ReadWorkspaceText(listing, text, size, source, ReadNestedProject);
        case ProjectFormat::kSln:
        case ProjectFormat::kSlnx:
            // An empty .slnx is no XML document, which its reader tells.
            if (size == 0 && format == ProjectFormat::kSln) return ReadOutcome::kCannotOpen;
            // Set before reading starts, so that it covers the files of every project the solution
            // names. Workspaces and single .dsp, .vbp or .vcproj files do not ask for it.
            listing.ListEachFileOnce();
            return ReadSolutionText(listing, text, size, format, source, ReadNestedProject);
        case ProjectFormat::kVbg:
            if (size == 0) return ReadOutcome::kCannotOpen;
            listing.ListEachFileOnce();
            return ReadGroupText(listing, text, size, source, ReadNestedProject);
        default:
            if (IsMsbuildFormat(format)) {
                listing.ListEachFileOnce();
                // A project chosen by itself has no entry of its own, hence kNoProject, and its
                // files are named as the chosen file's directory sees them, hence the empty paths.
                MsbuildProject project = {kNoProject, "", "", format, "", ""};
                return ReadMsbuildProject(listing, text, size, project, source);
            }
            listing.BeginProject(kNoProject, "", CountModeOf(ProjectKindCode(format)));
            return ReadProjectText(listing, text, size, format);
    }
}

ReadOutcome ReadProjectFiles(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectLoader& load) {
    // With only a loader given, the other members keep their defaults: wildcards find nothing, no
    // name exists on the disk, and each project uses its default configuration.
    ProjectSource source;
    source.load = load;
    return ReadProjectFiles(listing, text, size, format, source);
}

}  // namespace lm
