/*
 * Gathers the names of files that a project's items say their build writes, and answers whether a
 * given path is one of them. Items arrive as BeginItem, then Metadatum calls; an Outputs value is
 * declared as it arrives, while a Midl item's names wait for EndItem, since its folder may come
 * after them. Each name passes through Expand and join_ and is kept in declared_ as a PathKey, the
 * form that Writes looks up. NamesOutputFolder and DeclaresOutputs keep no state and judge only
 * the text they are given.
 */
#include "engine/projects/build_outputs.h"

#include <vector>

#include "engine/listing.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/projects/project_names.h"
#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// The properties whose values are a build's output folders.
constexpr std::string_view kOutputFolders[] = {
    "IntDir",
    "OutDir",
    "TargetDir",
    "GeneratedFilesDir",
    "IntermediateOutputPath",
    "OutputPath",
    "BaseIntermediateOutputPath",
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

// The metadata of a Midl item that name what MIDL writes, and the default
// of each; "%(Filename)" is the .idl file's name without its extension.
struct MidlOutput {
    std::string_view metadatum;
    std::string_view byDefault;
};
// Row i here belongs to midlNames_[i], so the order of the rows must match on both sides.
constexpr MidlOutput kMidlOutputs[] = {
    {"HeaderFileName", "%(Filename)_h.h"},
    {"InterfaceIdentifierFileName", "%(Filename)_i.c"},
    {"ProxyFileName", "%(Filename)_p.c"},
    {"DllDataFileName", "dlldata.c"},
};
constexpr std::size_t kMidlOutputCount = sizeof kMidlOutputs / sizeof kMidlOutputs[0];

// Where the name of path begins: after its last separator, stepped by
// whole characters (表 is 0x95 0x5C).
std::size_t NameStart(std::string_view path) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size();) {
        const char* at = path.data() + i;
        const char* next = NextChar(at);
        std::size_t step = next > at ? static_cast<std::size_t>(next - at) : 1;
        // For "a\表.idl" in code page 932 the separator at 1 sets start to 2, and the two-byte step
        // over 表 leaves it there.
        if (step == 1 && IsSeparator(*at)) start = i + 1;
        i += step;
    }
    return start;
}

}  // namespace

bool NamesOutputFolder(std::string_view written) {
    // The search goes on just past the last "$(", not past its ")", so a nested reference is seen
    // too: "$(A$(OutDir))" first gives "A$(OutDir", which matches nothing, then "OutDir", which
    // does.
    for (std::size_t open = written.find("$("); open != std::string_view::npos;
         open = written.find("$(", open + 2)) {
        std::size_t close = written.find(')', open + 2);
        if (close == std::string_view::npos) return false;
        std::string_view property = written.substr(open + 2, close - open - 2);
        // Blanks inside the parentheses are MSBuild's too: $( IntDir ).
        while (!property.empty() && property.front() == ' ') property.remove_prefix(1);
        while (!property.empty() && property.back() == ' ') property.remove_suffix(1);
        for (std::string_view folder : kOutputFolders) {
            if (SameIgnoringCase(property, folder)) return true;
        }
    }
    return false;
}

// The loops run to kMidlOutputCount over an array of kMidlFiles names; a row added without raising
// kMidlFiles would index past its end.
static_assert(kMidlOutputCount == BuildOutputs::kMidlFiles, "a name for each file MIDL writes");

bool DeclaresOutputs(std::string_view element, bool hasMetadata) {
    // A Midl item counts even without metadata because EndItem then falls back on the default
    // names.
    return hasMetadata || SameIgnoringCase(element, "Midl");
}

void BuildOutputs::BeginItem(std::string_view element, std::string_view path) {
    // The item before must be finished first: its Midl names are still in the fields that are
    // reset below.
    EndItem();
    open_ = true;
    midl_ = SameIgnoringCase(element, "Midl");
    path_.assign(path);
    for (std::string& name : midlNames_) name.clear();
    folder_.clear();
}

void BuildOutputs::Metadatum(std::string_view name, std::string_view value) {
    if (!open_) return;
    if (SameIgnoringCase(name, "Outputs")) {
        // Expanded at once against the open item's path, so a repeated Outputs adds to the first,
        // while a repeated Midl name replaces it.
        Declare(value);
        return;
    }
    if (!midl_) return;
    for (std::size_t i = 0; i < kMidlOutputCount; ++i) {
        if (SameIgnoringCase(name, kMidlOutputs[i].metadatum)) midlNames_[i].assign(value);
    }
    if (SameIgnoringCase(name, "OutputDirectory")) folder_.assign(value);
}

void BuildOutputs::EndItem() {
    if (!open_) return;
    // Cleared first, so that a further EndItem, from BeginItem or Writes, finds nothing to do.
    open_ = false;
    if (!midl_) return;
    std::string folder = folder_;
    // Blanks around a value are the project's layout, not the name.
    while (!folder.empty() && (folder.back() == ' ' || folder.back() == '\t')) folder.pop_back();
    if (!folder.empty() && !EndsInSeparator(folder.c_str())) folder += '\\';
    // An item "api\foo.idl" with the folder "gen" and no names of its own declares gen\foo_h.h,
    // gen\foo_i.c, gen\foo_p.c and gen\dlldata.c. A name that cannot be expanded is passed over
    // and the others still count.
    for (std::size_t i = 0; i < kMidlOutputCount; ++i) {
        const std::string& given = midlNames_[i];
        std::string name;
        if (!Expand(given.empty() ? kMidlOutputs[i].byDefault : std::string_view(given), &name))
            continue;
        // A name of its own folder (absolute, or from a property) is not
        // put in the output folder.
        if (!folder.empty() && !IsAbsolutePath(name.c_str()) && name.compare(0, 2, "$(") != 0)
            name = folder + name;
        DeclareOne(name);
    }
}

bool BuildOutputs::Writes(std::string_view path) {
    // The last item has no successor to end it, so its Midl names are declared here. Metadata that
    // comes after this call is dropped until the next BeginItem.
    EndItem();
    if (declared_.empty()) return false;
    return declared_.count(PathKey(path.data(), path.size())) != 0;
}

// An item's own metadata in a value: %(Filename), %(Extension),
// %(Identity), %(RelativeDir); any other is not known here.
bool BuildOutputs::Expand(std::string_view value, std::string* out) const {
    // Without its project directory, "lib\api\foo.idl" in "lib" becomes "api\foo.idl". Were it
    // left on, join_ would be handed a name that already holds the directory it is relative to.
    std::string_view path = path_;
    // The item's path as the project wrote it: from its directory.
    std::string prefix = projectDir_.empty() ? std::string() : JoinListed(projectDir_, "");
    if (!prefix.empty() && path.size() > prefix.size() &&
        SamePathAsWindows(path.substr(0, prefix.size()), prefix))
        path.remove_prefix(prefix.size());
    std::size_t nameAt = NameStart(path);
    std::string_view name = path.substr(nameAt);
    // Looked for in the name alone, so a dot in a folder does not count; "foo.v2.idl" splits into
    // "foo.v2" and ".idl".
    std::size_t dot = name.rfind('.');
    std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
    std::string_view extension =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    out->clear();
    for (std::size_t at = 0; at < value.size();) {
        std::size_t open = value.find("%(", at);
        if (open == std::string_view::npos) {
            out->append(value.substr(at));
            break;
        }
        out->append(value.substr(at, open - at));
        std::size_t close = value.find(')', open + 2);
        // On failure out may hold the part built so far; both callers then drop it.
        if (close == std::string_view::npos) return false;
        std::string_view metadatum = value.substr(open + 2, close - open - 2);
        if (SameIgnoringCase(metadatum, "Filename")) {
            out->append(stem);
        } else if (SameIgnoringCase(metadatum, "Extension")) {
            out->append(extension);
        } else if (SameIgnoringCase(metadatum, "Identity")) {
            out->append(path);
        } else if (SameIgnoringCase(metadatum, "RelativeDir")) {
            out->append(path.substr(0, nameAt));
        } else {
            return false;
        }
        at = close + 1;
    }
    return true;
}

void BuildOutputs::Declare(std::string_view names) {
    for (const std::string& part : SplitItemPaths(names)) {
        std::string name;
        if (Expand(part, &name)) DeclareOne(name);
    }
}

void BuildOutputs::DeclareOne(const std::string& name) {
    if (name.empty()) return;
    std::string path;
    if (!join_(name, &path) || path.empty()) return;
    // Must be keyed just as Writes keys its path, or the lookups would miss.
    declared_.insert(PathKey(path.data(), path.size()));
}

}  // namespace lm
