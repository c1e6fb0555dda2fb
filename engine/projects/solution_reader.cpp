#include "engine/projects/solution_reader.h"

#include <new>
#include <string>
#include <vector>

#include "engine/projects/msbuild_reader.h"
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
    TextForm form;
    KindCode kind;                        // the solution's own
    std::uint32_t solution = kNoProject;  // its entry, made for its first item
    SolutionConfigurations configurations;
};

// The project kinds a solution's entries are read as; any other entry (a
// setup, database, web or script project, a web site's folder) is listed
// as not counted.
bool IsSolutionMember(std::uint16_t format) {
    switch (format) {
        case kFormatVcxproj:
        case kFormatVcxitems:
        case kFormatVbproj:
        case kFormatVcproj:
        case kFormatCsproj:
        case kFormatShproj:
        case kFormatProjitems:
            return true;
        default:
            return false;
    }
}

int FromOutcome(ReadOutcome r) {
    return r == ReadOutcome::kNoMemory ? 2 : 0;
}

int ReadNamed(SolutionContext& c, std::string_view value, const std::string& configuration) {
    if (value.empty()) return 0;
    SystemName name = SystemNameOf(value, c.form);
    // A project that several entries name, however they write it, is read
    // once: its files would all be listed already.
    bool noMemory = false;
    if (!c.listing->FirstTimeProject(name.text.c_str(), &noMemory)) return noMemory ? 2 : 0;
    // The solution is the chosen file: its directory is the one names are
    // seen from.
    return FromOutcome(
        ReadSolutionProject(*c.listing, name.text, name.complete, "", *c.source, configuration));
}

int OnSlnProject(void* context, const SlnProject& project) {
    if (project.solutionFolder) return 0;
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

int OnSlnxProject(void* context, std::string_view path) {
    auto* c = static_cast<SolutionContext*>(context);
    return ReadNamed(*c, path, c->configurations.ForSlnxProject(path, IsCppProject(path)));
}

// A solution item is a file of the solution itself: it counts with the
// solution as its project, under its own extension's rule, and a file of
// another kind is listed as such. Names are the solution's, whose
// directory is the chosen file's.
int OnSolutionItem(void* context, std::string_view value) {
    auto* c = static_cast<SolutionContext*>(context);
    if (value.empty()) return 0;
    Listing& listing = *c->listing;
    if (c->solution == kNoProject) {
        c->solution = listing.ProjectCount();
        if (!listing.AddProject(listing.Result().chosenName.c_str(), c->kind, ProjectStatus::kRead))
            return 2;
    }
    listing.BeginProject(c->solution, "", kCountPerFile);
    return AddNamedFile(listing, value, c->form) ? 0 : 2;
}

ReadOutcome ReadDecoded(Listing& listing, const char* text, std::size_t size, std::uint16_t format,
                        const ProjectSource& source) {
    ProjectSyntax syntax = format == kFormatSlnx ? ProjectSyntax::kXml : ProjectSyntax::kPlain;
    ProjectText decoded = DecodeProjectText(text, size, syntax);
    // An XML solution that is no XML document is refused, as Visual Studio
    // refuses it; its entries would be a guess.
    if (format == kFormatSlnx) {
        std::uint32_t line = xml::NotXmlLine(decoded.text.c_str(), decoded.text.size());
        if (line != 0) {
            listing.Result().notXmlLine = line;
            return ReadOutcome::kCannotOpen;
        }
    }
    SolutionContext context = {&listing,     &source,
                               decoded.form, ProjectKindCode(format),
                               kNoProject,   SolutionConfigurations()};
    std::string_view whole(decoded.text);
    if (format == kFormatSlnx) {
        context.configurations.ReadSlnx(whole, source.configuration);
    } else {
        context.configurations.ReadSln(whole, source.configuration);
    }
    int r;
    if (format == kFormatSlnx) {
        SlnxSink sink = {TextSink{OnSlnxProject, &context}, TextSink{OnSolutionItem, &context}};
        r = ScanSlnx(decoded.text.c_str(), decoded.text.size(), sink);
    } else {
        SlnSink sink = {OnSlnProject, OnSolutionItem, &context};
        r = ScanSln(decoded.text.c_str(), decoded.text.size(), sink);
    }
    if (r == 0) return ReadOutcome::kOk;
    return r == 2 ? ReadOutcome::kNoMemory : ReadOutcome::kCannotOpen;
}

}  // namespace

ReadOutcome ReadSolutionProject(Listing& listing, const std::string& path, bool complete,
                                const std::string& solutionDir, const ProjectSource& source,
                                const std::string& configuration) {
    // By the file's own name: a path too long for the system still has
    // its kind, and is missing.
    std::vector<char> fileName(path.size() + 1);
    FileNameOf(fileName.data(), path.c_str());
    FileKind kind;
    (void)kind.ClassifyFile(fileName.data());
    if (path.size() > kMaxPathLength) complete = false;
    std::uint16_t format = ProjectFormatOf(kind.Code());
    bool readable = KindCategoryOf(kind.Code()) == kCategoryProject && IsSolutionMember(format);
    std::uint32_t index = listing.ProjectCount();
    if (!readable) {
        bool added = listing.AddProject(path.c_str(), kind.Code(), ProjectStatus::kNotCounted);
        return added ? ReadOutcome::kOk : ReadOutcome::kNoMemory;
    }
    if (!listing.AddProject(path.c_str(), kind.Code(), ProjectStatus::kRead))
        return ReadOutcome::kNoMemory;
    HeapBuffer text;
    std::size_t size = 0;
    ReadOutcome r = complete ? source.load(path.c_str(), text, &size) : ReadOutcome::kCannotOpen;
    if (r == ReadOutcome::kOk) {
        if (format == kFormatVcproj) {
            listing.BeginProject(index, ProjectDirOf(path).c_str(), CountModeOf(kind.Code()));
            r = ReadProjectText(listing, text.Data(), size, format);
        } else {
            MsbuildProject project = {
                index, path, solutionDir, format, listing.Result().chosenName, configuration};
            r = ReadMsbuildProject(listing, text.Data(), size, project, source);
        }
    }
    if (r == ReadOutcome::kNoMemory) return r;
    if (r != ReadOutcome::kOk) {
        ProjectEntry& entry = listing.Result().projects[index];
        entry.status = ProjectStatus::kMissing;
        if (!listing.AddMissingProject(path.c_str(), entry.notXmlLine))
            return ReadOutcome::kNoMemory;
    }
    return ReadOutcome::kOk;
}

ReadOutcome ReadSolutionText(Listing& listing, const char* text, std::size_t size,
                             std::uint16_t format, const ProjectSource& source) {
    try {
        return ReadDecoded(listing, text, size, format, source);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
