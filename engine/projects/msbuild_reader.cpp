#include "engine/projects/msbuild_reader.h"

#include <new>

#include "engine/projects/msbuild_eval.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/xml_reader.h"
#include "support/path.h"

namespace lm {
namespace {

std::uint32_t NotXmlLine(const char* text, std::size_t size) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kXml);
    return xml::NotXmlLine(decoded.text.c_str(), decoded.text.size());
}

}  // namespace

ReadOutcome ReadMsbuildProject(Listing& listing, const char* text, std::size_t size,
                               const MsbuildProject& project, const ProjectSource& source) {
    try {
        // A project that is no XML document is refused, as Visual Studio
        // refuses to load it: chosen, the count fails; named by a solution,
        // it is missing, with the line its text ends on.
        std::uint32_t notXml = NotXmlLine(text, size);
        if (notXml != 0) {
            if (project.index != kNoProject) {
                listing.Result().projects[project.index].notXmlLine = notXml;
            } else {
                listing.Result().notXmlLine = notXml;
            }
            return ReadOutcome::kCannotOpen;
        }
        MsbuildRequest request;
        request.path = project.path;
        if (project.path.empty()) {
            request.fileName = listing.Result().chosenName;
        } else {
            std::string name(project.path.size() + 1, '\0');
            FileNameOf(&name[0], project.path.c_str());
            request.fileName = name.c_str();
        }
        request.solutionDir = project.solutionDir;
        request.solutionFile = project.solutionFile;
        std::size_t dot = project.solutionFile.rfind('.');
        request.solutionName = project.solutionFile.substr(0, dot);
        request.configuration =
            project.configuration.empty() ? source.configuration : project.configuration;
        request.load = source.load;
        request.exists = source.exists;
        request.nativeBase = source.nativeBase;
        request.names = source.names;
        MsbuildEvaluation evaluation;
        ReadOutcome r = EvaluateMsbuildProject(text, size, request, evaluation);
        if (r != ReadOutcome::kOk) return r;
        if (project.index != kNoProject) {
            listing.Result().projects[project.index].configuration = evaluation.configuration;
        }
        for (const std::string& missing : evaluation.missingImports) {
            if (!listing.AddMissingProject(missing.c_str())) return ReadOutcome::kNoMemory;
        }
        listing.BeginProject(project.index, "", CountModeOf(ProjectKindCode(project.format)));
        for (const EvaluatedItem& item : evaluation.items) {
            bool added = item.missing ? listing.AddMissingFile(item.path.c_str())
                                      : listing.AddFile(item.path.c_str());
            if (!added) return ReadOutcome::kNoMemory;
        }
        return ReadOutcome::kOk;
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
