// An MSBuild project (.vcxproj, .vcxitems, .vbproj, .csproj, .projitems)
// evaluated as MSBuild evaluates it for one configuration, as far as its
// files go:
//   1. properties, in document order through the imports: every
//      <PropertyGroup> property whose conditions hold, later ones replacing
//      earlier ones; Directory.Build.props (the first found walking up from
//      the project's directory) before the project's body and
//      Directory.Build.targets after it; <Import> of a file that exists,
//      relative to the importing file, each file once; <Choose> takes its
//      first <When> that holds, or its <Otherwise>;
//   2. items, in document order, with the final properties: Include (less
//      Exclude), Remove of earlier items of the type, wildcards listed from
//      the disk; an SDK-style project's default Compile items first.
// Reserved and global properties (MSBuildProjectDirectory, SolutionDir,
// Configuration, Platform, ...) are set before the first file is read; the
// global ones cannot be overwritten by the project.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/count_result.h"
#include "engine/projects/project_text.h"
#include "support/resolve_path.h"
#include "support/scoped_handle.h"

namespace lm {

// An item's metadata: its child elements (whose conditions hold) and its
// attributes other than Include, Exclude, Remove, Update and Condition.
struct MsbuildMetadatum {
    std::string name;
    std::string value;  // properties expanded (an unknown one as written); UTF-8
};

constexpr std::uint32_t kNoMetadata = 0xFFFFFFFFu;

// One item as MSBuild lists it, in 24 bytes (20 in the 32-bit build): its
// name is in the request's store, a NUL after it, where the listing takes it
// as it is; its type and metadata are shared with the items of its kind.
struct EvaluatedItem {
    // As the chosen file's directory sees it, in the system code page.
    const char* path;
    std::uint32_t length;
    // Its metadata, in MsbuildEvaluation::metadata (shared by the items of
    // one element), or kNoMetadata when the element has none.
    std::uint32_t metadata;
    std::uint32_t element;  // its type, in MsbuildEvaluation::elements
    // Not a name MSBuild would see: a property that nothing defines, a
    // function not known here, a name the system code page cannot spell, or
    // one longer than the longest Windows path. Listed missing, never opened.
    bool missing;
    // Missing because the system code page cannot spell it: the name as
    // the project wrote it is the next of MsbuildEvaluation::utf8Paths.
    bool unspellable;
    // Written with one of the properties of a build's output folders
    // ($(IntDir), $(OutDir), $(TargetDir), $(GeneratedFilesDir),
    // $(IntermediateOutputPath), $(OutputPath), $(BaseIntermediateOutputPath)).
    bool outputFolderName;
    // Inside the evaluation only: taken away by a later Remove.
    bool removed;

    std::string_view Path() const { return std::string_view(path, length); }
};

// An imported shared-items file (.vcxitems, .projitems) that cannot be read.
struct MissingImport {
    std::string path;  // as the chosen file's directory sees it, system code page
    // The line its text ends on when it is there but no XML document; 0
    // when it cannot be opened.
    std::uint32_t notXmlLine = 0;
};

struct MsbuildEvaluation {
    // In the order MSBuild lists them. A deque: a project of many items is
    // never copied while the list grows, and is freed as it is taken.
    std::deque<EvaluatedItem> items;
    // The item types ("ClCompile", "Compile", "Midl", ...), each once.
    std::deque<std::string> elements;
    // The names as written of the unspellable items, in their order (UTF-8,
    // in the store).
    std::vector<std::string_view> utf8Paths;
    std::vector<std::vector<MsbuildMetadatum>> metadata;
    // The items' names when the request names no store.
    PathStore names;
    std::vector<MissingImport> missingImports;
    // The configuration evaluated: "Debug|Win32".
    std::string configuration;
};

struct MsbuildRequest {
    // The project as the chosen file's directory sees it (system code page);
    // empty: the chosen file itself, named fileName.
    std::string path;
    std::string fileName;  // the project file's name without its directory
    // The solution's directory as the chosen file's directory sees it
    // ("" for that directory), and its name without extension and file name.
    std::string solutionDir;
    std::string solutionName;
    std::string solutionFile;
    // "Release|x64", "Release", or "" for the project's own default: its
    // first ProjectConfiguration item, else Debug|Win32 (C++) or
    // Debug|AnyCPU (.NET).
    std::string configuration;
    // Loads a file (a listed path, system code page) into text and a NUL.
    std::function<ReadOutcome(const char* listed, HeapBuffer& text, std::size_t* size)> load;
    // True when a listed path (system code page) names a file or directory.
    std::function<bool(const char* listed)> exists;
    // The chosen file's directory as the system spells it, ending in its
    // separator (wildcards are listed from there; empty: they find nothing).
    std::string nativeBase;
    // The count's resolver, for wildcards whose folders are written in
    // another letter case than the disk's; null: looked up as written.
    const PathResolver* names = nullptr;
    // The threads that may share a wildcard's directory walk.
    unsigned walkThreads = 1;
    // Where the items' names go (the listing's store, so that it lists them
    // without a copy); null: MsbuildEvaluation::names.
    PathStore* store = nullptr;
};

// Evaluates the project whose text (size bytes and a NUL) is given. Only
// exhausted memory fails (kNoMemory); a project text that is no XML
// evaluates to what it holds.
ReadOutcome EvaluateMsbuildProject(const char* text, std::size_t size,
                                   const MsbuildRequest& request, MsbuildEvaluation& out);

}  // namespace lm
