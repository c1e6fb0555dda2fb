#include "engine/projects/msbuild_reader.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/projects/build_outputs.h"
#include "engine/projects/msbuild_eval.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/xml_reader.h"
#include "support/codepage.h"
#include "support/path.h"

namespace lm {
namespace {

std::uint32_t NotXmlLine(const char* text, std::size_t size) {
    ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kXml);
    return xml::NotXmlLine(decoded.text.c_str(), decoded.text.size());
}

// What the project's items declare that its build writes. Their metadata
// name files from the project's directory; a value that a directory
// property began is already seen from the chosen file's directory, and
// is taken so too when it starts with the project's directory.
BuildOutputs DeclaredOutputs(const MsbuildEvaluation& evaluation, const std::string& projectDir) {
    std::string prefix = projectDir.empty() ? std::string() : JoinListed(projectDir, "");
    BuildOutputs outputs(projectDir, [&](const std::string& name, std::string* path) {
        if (name.find("$(") != std::string::npos || name.find("@(") != std::string::npos)
            return false;
        bool seenFromChosen =
            !prefix.empty() && name.size() > prefix.size() &&
            SamePathAsWindows(std::string_view(name).substr(0, prefix.size()), prefix);
        *path = seenFromChosen ? name : JoinListed(projectDir, name);
        return true;
    });
    for (const EvaluatedItem& item : evaluation.items) {
        if (item.missing || item.outputFolderName) continue;
        if (!DeclaresOutputs(item.element, item.metadata != nullptr)) continue;
        // The metadata the code page spells, converted once for all the
        // item's files.
        std::vector<std::pair<const std::string*, std::string>> metadata;
        if (item.metadata != nullptr) {
            for (const MsbuildMetadatum& m : *item.metadata) {
                ConvertedText value = Utf8ToSystem(m.value);
                if (value.complete) metadata.emplace_back(&m.name, std::move(value.out));
            }
        }
        auto declare = [&](const std::string& path) {
            outputs.BeginItem(item.element, path);
            for (const auto& m : metadata) outputs.Metadatum(*m.first, m.second);
            outputs.EndItem();
        };
        if (item.found.empty()) {
            declare(item.path);
        } else {
            for (const std::string& path : item.found) declare(path);
        }
    }
    return outputs;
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
        request.walkThreads = source.walkThreads;
        MsbuildEvaluation evaluation;
        ReadOutcome r = EvaluateMsbuildProject(text, size, request, evaluation);
        if (r != ReadOutcome::kOk) return r;
        if (project.index != kNoProject) {
            listing.Result().projects[project.index].configuration = evaluation.configuration;
        }
        for (const MissingImport& missing : evaluation.missingImports) {
            if (!listing.AddMissingProject(missing.path.c_str(), missing.notXmlLine))
                return ReadOutcome::kNoMemory;
        }
        BuildOutputs outputs = DeclaredOutputs(evaluation, ProjectDirOf(project.path));
        listing.BeginProject(project.index, "", CountModeOf(ProjectKindCode(project.format)));
        std::size_t count = 0;
        for (const EvaluatedItem& item : evaluation.items)
            count += item.found.empty() ? 1 : item.found.size();
        listing.Reserve(count);
        // The plain files between the others go to the listing together.
        std::vector<const char*> files;
        auto addFiles = [&] {
            bool added = listing.AddFiles(files, source.walkThreads);
            files.clear();
            return added;
        };
        auto add = [&](const EvaluatedItem& item, const std::string& file) {
            const char* path = file.c_str();
            bool plain = !item.outputFolderName && item.utf8Path.empty() && !item.missing &&
                         !outputs.Writes(file);
            if (plain) {
                files.push_back(path);
                return true;
            }
            if (!addFiles()) return false;
            if (item.outputFolderName) return listing.AddBuildOutput(path);
            if (!item.utf8Path.empty()) return listing.AddUnspellableFile(path, item.utf8Path);
            if (item.missing) return listing.AddMissingFile(path);
            return listing.AddBuiltFile(path);
        };
        for (const EvaluatedItem& item : evaluation.items) {
            if (item.found.empty()) {
                if (!add(item, item.path)) return ReadOutcome::kNoMemory;
                continue;
            }
            for (const std::string& file : item.found) {
                if (!add(item, file)) return ReadOutcome::kNoMemory;
            }
        }
        if (!addFiles()) return ReadOutcome::kNoMemory;
        return ReadOutcome::kOk;
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
