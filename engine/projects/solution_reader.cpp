#include "engine/projects/solution_reader.h"

#include <new>
#include <string>
#include <vector>

#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/sln_grammar.h"
#include "engine/projects/slnx_grammar.h"
#include "engine/projects/solution_configurations.h"
#include "engine/projects/xml_reader.h"
#include "support/path.h"

namespace lm {
namespace {

struct SolutionContext {
    Listing* listing;
    const ProjectSource* source;
    NestedReader readNested;
    TextForm form;
    KindCode kind;                        // the solution's own
    std::uint32_t solution = kNoProject;  // its entry, made for its first item
    SolutionConfigurations configurations;
};

// The project kinds a solution's entries are read as; any other entry (a
// setup, database, web or script project, a web site's folder) is listed
// as not counted.
bool IsSolutionMember(ProjectFormat format) {
    switch (format) {
        case ProjectFormat::kVcxproj:
        case ProjectFormat::kVcxitems:
        case ProjectFormat::kVbproj:
        case ProjectFormat::kVcproj:
        case ProjectFormat::kCsproj:
        case ProjectFormat::kShproj:
        case ProjectFormat::kProjitems:
            return true;
        default:
            return false;
    }
}

GrammarOutcome ReadNamed(SolutionContext& c, std::string_view value,
                         const std::string& configuration) {
    if (value.empty()) return GrammarOutcome::kOk;
    SystemName name = SystemNameOf(value, c.form);
    // A project that several entries name, however they write it, is read
    // once: its files would all be listed already.
    bool noMemory = false;
    if (!c.listing->FirstTimeProject(name.text.c_str(), &noMemory))
        return KeptOrNoMemory(!noMemory);
    // The solution is the chosen file: its directory is the one names are
    // seen from.
    return GoOnUnlessNoMemory(ReadSolutionProject(*c.listing, name.text, name.complete, "",
                                                  *c.source, c.readNested, configuration,
                                                  name.utf8));
}

GrammarOutcome OnSlnProject(void* context, const SlnProject& project) {
    if (project.solutionFolder) return GrammarOutcome::kOk;
    auto* c = static_cast<SolutionContext*>(context);
    return ReadNamed(*c, project.path, c->configurations.ForSlnProject(project.projectGuid));
}

// A C++ project's platforms are its own (Win32 for the solution's x86).
bool IsCppProject(std::string_view path) {
    auto endsWith = [&](std::string_view end) {
        if (path.size() < end.size()) return false;
        for (std::size_t i = 0; i < end.size(); ++i) {
            char a = path[path.size() - end.size() + i];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (a != end[i]) return false;
        }
        return true;
    };
    return endsWith(".vcxproj") || endsWith(".vcxitems");
}

GrammarOutcome OnSlnxProject(void* context, std::string_view path) {
    auto* c = static_cast<SolutionContext*>(context);
    return ReadNamed(*c, path, c->configurations.ForSlnxProject(path, IsCppProject(path)));
}

// A solution item is a file of the solution itself: it counts with the
// solution as its project, under its own extension's rule, and a file of
// another kind is listed as such. Names are the solution's, whose
// directory is the chosen file's.
GrammarOutcome OnSolutionItem(void* context, std::string_view value) {
    auto* c = static_cast<SolutionContext*>(context);
    if (value.empty()) return GrammarOutcome::kOk;
    Listing& listing = *c->listing;
    if (c->solution == kNoProject) {
        c->solution = listing.ProjectCount();
        if (!listing.AddProject(listing.Result().chosenName.c_str(), c->kind, ProjectStatus::kRead))
            return GrammarOutcome::kNoMemory;
    }
    listing.BeginProject(c->solution, "", CountMode::kPerFile);
    return KeptOrNoMemory(AddNamedFile(listing, value, c->form));
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size, ProjectFormat format,
                        const ProjectSource& source, NestedReader readNested) {
    ProjectSyntax syntax =
        format == ProjectFormat::kSlnx ? ProjectSyntax::kXml : ProjectSyntax::kPlain;
    ProjectText decoded = DecodeProjectText(text, size, syntax);
    // An XML solution that is no XML document is refused, as Visual Studio
    // refuses it; its entries would be a guess.
    if (format == ProjectFormat::kSlnx) {
        std::uint32_t line = xml::NotXmlLine(decoded.text.c_str(), decoded.text.size());
        if (line != 0) {
            listing.Result().notXmlLine = line;
            return ReadOutcome::kCannotOpen;
        }
    }
    SolutionContext context = {&listing,
                               &source,
                               readNested,
                               decoded.form,
                               ProjectKindCode(format),
                               kNoProject,
                               SolutionConfigurations()};
    std::string_view whole(decoded.text);
    if (format == ProjectFormat::kSlnx) {
        context.configurations.ReadSlnx(whole, source.configuration);
    } else {
        context.configurations.ReadSln(whole, source.configuration);
    }
    GrammarOutcome r;
    if (format == ProjectFormat::kSlnx) {
        SlnxSink sink = {TextSink{OnSlnxProject, &context}, TextSink{OnSolutionItem, &context}};
        r = ScanSlnx(decoded.text.c_str(), decoded.text.size(), sink);
    } else {
        SlnSink sink = {OnSlnProject, OnSolutionItem, &context};
        r = ScanSln(decoded.text.c_str(), decoded.text.size(), sink);
    }
    return ReadOutcomeOf(r);
}

}  // namespace

ReadOutcome ReadSolutionProject(Listing& listing, const std::string& path, bool complete,
                                const std::string& solutionDir, const ProjectSource& source,
                                NestedReader readNested, const std::string& configuration,
                                std::string_view utf8) {
    // By the file's own name: a path too long for the system still has
    // its kind, and is missing.
    std::vector<char> fileName(path.size() + 1);
    FileNameOf(fileName.data(), path.c_str());
    FileKind kind;
    (void)kind.ClassifyFile(fileName.data());
    if (path.size() > kMaxPathLength) complete = false;
    ProjectFormat format = ProjectFormatOf(kind.Code());
    bool readable = KindCategoryOf(kind.Code()) == kCategoryProject && IsSolutionMember(format);
    std::uint32_t index = listing.ProjectCount();
    if (!readable) {
        bool added = listing.AddProject(path.c_str(), kind.Code(), ProjectStatus::kNotCounted);
        if (added) listing.Result().projects[index].utf8Path.assign(utf8.data(), utf8.size());
        return added ? ReadOutcome::kOk : ReadOutcome::kNoMemory;
    }
    if (!listing.AddProject(path.c_str(), kind.Code(), ProjectStatus::kRead))
        return ReadOutcome::kNoMemory;
    listing.Result().projects[index].utf8Path.assign(utf8.data(), utf8.size());
    HeapBuffer text;
    std::size_t size = 0;
    ReadOutcome r = complete ? source.load(path.c_str(), text, &size) : ReadOutcome::kCannotOpen;
    if (r == ReadOutcome::kOk) {
        NestedProject project = {
            index, path, solutionDir, format, listing.Result().chosenName, configuration};
        r = readNested(listing, text.Data(), size, project, source);
    }
    if (r == ReadOutcome::kNoMemory) return r;
    if (r != ReadOutcome::kOk) {
        ProjectEntry& entry = listing.Result().projects[index];
        entry.status = ProjectStatus::kMissing;
        if (!listing.AddMissingProject(path.c_str(), entry.notXmlLine, utf8))
            return ReadOutcome::kNoMemory;
    }
    return ReadOutcome::kOk;
}

ReadOutcome ReadSolutionText(Listing& listing, const char* text, std::size_t size,
                             ProjectFormat format, const ProjectSource& source,
                             NestedReader readNested) {
    try {
        return ReadDecoded(listing, text, size, format, source, readNested);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
