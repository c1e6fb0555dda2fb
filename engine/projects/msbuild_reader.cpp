#include "engine/projects/msbuild_reader.h"

#include <new>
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
    // Read where it lies when decoding would change nothing.
    std::string_view body;
    if (Utf8AsWritten(text, size, ProjectSyntax::kXml, &body))
        return xml::NotXmlLine(body.data(), body.size());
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
        const std::string& element = evaluation.elements[item.element];
        if (!DeclaresOutputs(element, item.metadata != kNoMetadata)) continue;
        outputs.BeginItem(element, item.Path());
        if (item.metadata != kNoMetadata) {
            for (const MsbuildMetadatum& m : evaluation.metadata[item.metadata]) {
                ConvertedText value = Utf8ToSystem(m.value);
                if (value.complete) outputs.Metadatum(m.name, value.out);
            }
        }
        outputs.EndItem();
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
        request.store = &listing.Result().names;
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
        listing.Reserve(evaluation.items.size());
        // The names are in the listing's store already; each item is freed
        // as it is listed. The plain files between the others go to the
        // listing together, a bounded run at a time, so that the keys made
        // for them on the threads stay a small part of the listing.
        constexpr std::size_t kRun = 16384;
        std::vector<const char*> files;
        auto addFiles = [&] {
            bool added = listing.AddFiles(files, source.walkThreads, true);
            files.clear();
            return added;
        };
        auto spelling = evaluation.utf8Paths.begin();
        while (!evaluation.items.empty()) {
            EvaluatedItem item = evaluation.items.front();
            evaluation.items.pop_front();
            // Listed up to a NUL that the project held, as a name of the
            // system ends there.
            std::string_view path = item.Path();
            path = path.substr(0, path.find('\0'));
            std::string_view utf8 = item.unspellable ? *spelling++ : std::string_view();
            bool plain = !item.outputFolderName && !item.unspellable && !item.missing &&
                         !outputs.Writes(item.Path());
            if (plain) {
                files.push_back(item.path);
                if (files.size() >= kRun && !addFiles()) return ReadOutcome::kNoMemory;
                continue;
            }
            if (!addFiles()) return ReadOutcome::kNoMemory;
            bool added;
            if (item.outputFolderName) {
                added = listing.AddStored(path, Listing::Listed::kBuildOutput);
            } else if (item.unspellable) {
                added = listing.AddStoredUnspellable(path, utf8);
            } else if (item.missing) {
                added = listing.AddStored(path, Listing::Listed::kMissing);
            } else {
                added = listing.AddStored(path, Listing::Listed::kBuilt);
            }
            if (!added) return ReadOutcome::kNoMemory;
        }
        if (!addFiles()) return ReadOutcome::kNoMemory;
        return ReadOutcome::kOk;
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
