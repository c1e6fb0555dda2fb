// The names that project readers hand to the listing: a value that a
// decoded (UTF-8) text yields goes to the system code page first, and the
// directories that names join to.
#pragma once

#include <string>
#include <string_view>

#include "engine/listing.h"
#include "engine/projects/grammar_outcome.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_source.h"

namespace lm {

struct SystemName {
    std::string text;  // in the system code page, as far as it converts
    bool complete;     // false: some character has no spelling there
    // When a decoded value has no spelling there: the value as written
    // (UTF-8), for the UTF-8 outputs; empty otherwise.
    std::string utf8 = std::string();
};

// value as the system spells it: a UTF-8 value is converted, a value of a
// text in the system code page passes as written. A value holding U+FFFD,
// which stands for bytes that did not decode, is taken as incomplete.
SystemName SystemNameOf(std::string_view value, TextForm form);

// Lists a file: one the system cannot spell is listed missing as far as it
// converts, and never opened. False without memory.
[[nodiscard]] bool AddNamedFile(Listing& listing, std::string_view value, TextForm form);

// A grammar's scan that ends in kOk read the whole text; one that exhausted
// memory ends the read.
constexpr ReadOutcome ReadOutcomeOf(GrammarOutcome outcome) {
    return outcome == GrammarOutcome::kOk ? ReadOutcome::kOk : ReadOutcome::kNoMemory;
}

// A sink's answer for a value that was kept (or not, for want of memory).
constexpr GrammarOutcome KeptOrNoMemory(bool kept) {
    return kept ? GrammarOutcome::kOk : GrammarOutcome::kNoMemory;
}

// A sink's answer after reading a project that the text names: one that
// cannot be read is listed missing and the scan goes on; exhausted memory
// stops it.
constexpr GrammarOutcome GoOnUnlessNoMemory(ReadOutcome nested) {
    return nested == ReadOutcome::kNoMemory ? GrammarOutcome::kNoMemory : GrammarOutcome::kOk;
}

// The directory part of a project path, or empty when its files are named as
// written: a path without a separator, or one in ".".
std::string ProjectDirOf(const std::string& projectPath);

// name joined to dir with "\" (a whole character), unless dir is empty or
// name is absolute; an empty name gives dir with its separator.
std::string JoinListed(const std::string& dir, const std::string& name);

// One project that a workspace or group names (name as the system spells
// it; openable false: missing without a look), loaded through source and
// read in `format` by readNested: its ProjectEntry, then its files joined to
// its directory. One that cannot be
// read is listed missing and the caller goes on; only kNoMemory ends a read.
ReadOutcome ReadNamedProject(Listing& listing, const ProjectSource& source, NestedReader readNested,
                             const SystemName& name, bool openable, ProjectFormat format);

}  // namespace lm
