// The text solution of Visual Studio .NET 2002 to 2022 (.sln, Format
// Version 7.00 to 12.00):
//   Microsoft Visual Studio Solution File, Format Version 12.00
//   Project("{8BC9CEB8-8B4A-11D0-8D11-00A0C91BC942}") = "app", "app\app.vcxproj", "{...}"
//   EndProject
//   Project("{2150E333-8FDC-42A3-9474-1A3956D46DE8}") = "Docs", "Docs", "{...}"
//   	ProjectSection(SolutionItems) = preProject
//   		README.txt = README.txt
//   	EndProjectSection
//   EndProject
#pragma once

#include <cstddef>
#include <string_view>

#include "engine/projects/grammar_outcome.h"

namespace lm {

// The type of a solution folder: its entry names no project file.
constexpr std::string_view kSolutionFolderType = "{2150E333-8FDC-42A3-9474-1A3956D46DE8}";

struct SlnProject {
    std::string_view typeGuid;  // with braces, as written
    std::string_view name;
    std::string_view path;         // relative to the solution, as written ("\" separators)
    std::string_view projectGuid;  // empty when the entry has none
    bool solutionFolder;           // typeGuid is kSolutionFolderType (any case)
};

// Views into the text, valid during the call. The first answer other than
// kOk stops the scan, and ScanSln returns it.
struct SlnSink {
    GrammarOutcome (*project)(void* context, const SlnProject& project);
    // Each entry of a ProjectSection(SolutionItems): a file of the solution
    // (its left side), not a project. May be null.
    GrammarOutcome (*solutionItem)(void* context, std::string_view path);
    void* context;
};

// Every entry line that starts (after blanks) with Project( and has a type,
// a name and a path in double quotes. Lines end at LF or CR LF. Reads
// text[0, size) only.
GrammarOutcome ScanSln(const char* text, std::size_t size, const SlnSink& sink);

// The header's "Format Version" as major * 100 + minor (1200 for 12.00);
// 0 without one. The header is the first line that is not blank.
unsigned SlnFormatVersion(const char* text, std::size_t size);

}  // namespace lm
