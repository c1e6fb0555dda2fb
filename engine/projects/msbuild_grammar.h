// MSBuild projects (.vcxproj, .vbproj, .csproj, .vcxitems, .props): the
// items, imports, SDKs and properties that name or decide a project's
// files, read without evaluating anything: conditions are not looked at,
// $(Property) and @(Item) stay as written, and so do MSBuild's %XX escapes
// (msbuild_glob.h splits and unescapes item item paths).
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/projects/grammar_outcome.h"

namespace lm {

// An item element, a child of an <ItemGroup> that stands in <Project>,
// <When> or <Otherwise> (item groups inside a <Target> are run, not read).
// Each attribute is its decoded value, empty when the element lacks it.
struct MsbuildItem {
    std::string_view element;  // "ClCompile", "Compile", "None", ...
    std::string_view include;  // may name several item paths, split by ";"
    std::string_view exclude;
    std::string_view remove;
    std::string_view update;
};

// The callbacks get views valid during the call. Each may be null; the
// first answer other than kOk stops the scan, and ScanMsbuild returns it.
struct MsbuildSink {
    GrammarOutcome (*item)(void* context, const MsbuildItem& item);
    // <Import Project="..." Sdk="...">, a child of <Project> or <ImportGroup>.
    GrammarOutcome (*import)(void* context, std::string_view project, std::string_view sdk);
    // The Sdk attribute of the root <Project>, and the Name of each <Sdk>
    // child of it, when not empty.
    GrammarOutcome (*sdk)(void* context, std::string_view sdk);
    // A child of a <PropertyGroup> (standing where item groups do): its name
    // and its own text and CDATA, decoded, white space kept
    // (EnableDefaultCompileItems, EnableDefaultItems, ...).
    GrammarOutcome (*property)(void* context, std::string_view name, std::string_view value);
    void* context;
};

// Reads text[0, size) only; the text is UTF-8 (see project_encoding.h).
GrammarOutcome ScanMsbuild(const char* text, std::size_t size, const MsbuildSink& sink);

}  // namespace lm
