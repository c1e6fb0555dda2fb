#include "engine/projects/msbuild_reader.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/projects/build_outputs.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/projects/msbuild_grammar.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "support/text.h"

namespace lm {
namespace {

// Shared items that import shared items: deeper than this is a loop that
// the names do not show (the same file under other spellings).
constexpr int kMaxImportDepth = 8;

// Item elements that name no file of the project.
constexpr const char* kNotFiles[] = {
    "ProjectConfiguration",
    "ProjectReference",
    "Reference",
    "COMReference",
    "Import",
    "PackageReference",
    "ProjectCapability",
    "Folder",
    "Service",
    "WCFMetadata",
    "BootstrapperPackage",
    "SDKReference",
    "FrameworkReference",
    "PackageVersion",
    "WebReferences",
    "WebReferenceUrl",
};

bool SameWordIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    }
    return true;
}

bool NamesFiles(std::string_view element) {
    for (const char* name : kNotFiles) {
        if (SameWordIgnoringCase(element, name)) return false;
    }
    return true;
}

bool IsFalse(std::string_view value) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!value.empty() && blank(value.front())) value.remove_prefix(1);
    while (!value.empty() && blank(value.back())) value.remove_suffix(1);
    return SameWordIgnoringCase(value, "false");
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           SameWordIgnoringCase(text.substr(text.size() - end.size()), end);
}

// Shared items (C++'s and those of a shared project) are part of every
// project that imports them.
bool IsSharedItems(std::string_view path) {
    return EndsWithIgnoringCase(path, ".vcxitems") || EndsWithIgnoringCase(path, ".projitems");
}

// The Compile items an SDK-style project of `format` has by default.
const char* DefaultCompileItems(std::uint16_t format) {
    switch (format) {
        case kFormatVbproj:
            return "**\\*.vb";
        case kFormatCsproj:
            return "**\\*.cs";
        default:
            return nullptr;
    }
}

// An item's metadata as written (UTF-8 or the system code page, as its
// text is), with the directory of the file that writes it.
struct ItemMetadata {
    std::string fileDir;
    TextForm form;
    std::vector<std::pair<std::string, std::string>> values;
};

// What one file's text says, in the order it says it.
struct Event {
    bool import;
    std::string element;  // an item's
    std::string include;  // an item's Include, or the import's Project
    std::string exclude;
    std::string remove;
    std::shared_ptr<ItemMetadata> metadata;  // an item's, when it has any
};

struct Scanned {
    std::vector<Event> events;
    bool sdk = false;
    bool defaultCompileItems = true;
};

int OnItem(void* c, const MsbuildItem& item) {
    static_cast<Scanned*>(c)->events.push_back(
        Event{false, std::string(item.element), std::string(item.include),
              std::string(item.exclude), std::string(item.remove), nullptr});
    return 0;
}

// Metadata follow their item.
int OnMetadatum(void* c, std::string_view name, std::string_view value) {
    auto* s = static_cast<Scanned*>(c);
    if (s->events.empty() || s->events.back().import) return 0;
    Event& item = s->events.back();
    if (item.metadata == nullptr) item.metadata = std::make_shared<ItemMetadata>();
    item.metadata->values.emplace_back(std::string(name), std::string(value));
    return 0;
}

int OnImport(void* c, std::string_view project, std::string_view sdk) {
    auto* s = static_cast<Scanned*>(c);
    if (!sdk.empty()) s->sdk = true;
    if (!project.empty())
        s->events.push_back(Event{true, {}, std::string(project), {}, {}, nullptr});
    return 0;
}

int OnSdk(void* c, std::string_view) {
    static_cast<Scanned*>(c)->sdk = true;
    return 0;
}

// The last setting counts, as MSBuild's evaluation has it.
int OnProperty(void* c, std::string_view name, std::string_view value) {
    auto* s = static_cast<Scanned*>(c);
    if (SameWordIgnoringCase(name, "EnableDefaultCompileItems") ||
        SameWordIgnoringCase(name, "EnableDefaultItems")) {
        s->defaultCompileItems = !IsFalse(value);
    }
    return 0;
}

// One item path as a name that the chosen file's directory finds.
struct ResolvedItem {
    std::string path;
    bool usable;  // spelt in the system code page, and no property left unknown
};

struct Item {
    std::string element;
    std::string path;
    bool missing;
    bool outputFolder;  // named in a build's output folder (NamesOutputFolder)
    std::shared_ptr<const ItemMetadata> metadata;
};

class MsbuildRead {
  public:
    MsbuildRead(Listing& listing, const MsbuildProject& project, const ProjectSource& source)
        : listing_(listing), project_(project), source_(source) {
        projectDir_ = ProjectDirOf(project.path);
        solutionDir_ = project.solutionDir;
    }

    ReadOutcome Run(const char* text, std::size_t size) {
        if (!project_.path.empty())
            imported_.insert(PathKey(project_.path.c_str(), project_.path.size()));
        ReadOutcome r = ReadFile(text, size, projectDir_, 0);
        if (r != ReadOutcome::kOk) return r;
        BuildOutputs outputs = DeclaredOutputs();
        listing_.BeginProject(project_.index, "", CountModeOf(ProjectKindCode(project_.format)));
        for (const Item& item : items_) {
            const char* path = item.path.c_str();
            bool added;
            if (item.outputFolder) {
                added = listing_.AddBuildOutput(path);
            } else if (item.missing) {
                added = listing_.AddMissingFile(path);
            } else if (outputs.Writes(item.path)) {
                added = listing_.AddBuiltFile(path);
            } else {
                added = listing_.AddFile(path);
            }
            if (!added) return ReadOutcome::kNoMemory;
        }
        return ReadOutcome::kOk;
    }

  private:
    // Reads one file of the project: the project itself (depth 0) or shared
    // items it imports, whose directory is fileDir.
    ReadOutcome ReadFile(const char* text, std::size_t size, const std::string& fileDir,
                         int depth) {
        ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kXml);
        Scanned scanned;
        MsbuildSink sink = {OnItem, OnImport, OnSdk, OnProperty, OnMetadatum, &scanned};
        if (ScanMsbuild(decoded.text.c_str(), decoded.text.size(), sink) != 0)
            return ReadOutcome::kCannotOpen;
        if (depth == 0 && scanned.sdk && scanned.defaultCompileItems) AddDefaultCompileItems();
        for (const Event& e : scanned.events) {
            ReadOutcome r = ReadOutcome::kOk;
            if (e.import) {
                r = Import(e.include, decoded.form, fileDir, depth);
            } else if (NamesFiles(e.element)) {
                if (!e.include.empty()) {
                    AddItems(e, decoded.form, fileDir);
                } else if (!e.remove.empty()) {
                    RemoveItems(e, decoded.form, fileDir);
                }
            }
            if (r != ReadOutcome::kOk) return r;
        }
        return ReadOutcome::kOk;
    }

    // The SDK's own Compile items, less its default excludes: the build's
    // output folders and folders whose name starts with a dot (.vs, .git).
    void AddDefaultCompileItems() {
        const char* sources = DefaultCompileItems(project_.format);
        if (sources == nullptr) return;
        std::vector<std::string> excludes = {JoinListed(projectDir_, "bin\\**"),
                                             JoinListed(projectDir_, "obj\\**"),
                                             JoinListed(projectDir_, "**\\.*\\**")};
        AddExpanded("Compile", JoinListed(projectDir_, sources), excludes);
    }

    // What the project's items say that its build writes: their metadata's
    // names resolved as item names are, from the directory of the file
    // that writes them.
    BuildOutputs DeclaredOutputs() const {
        const std::string* fileDir = &projectDir_;
        TextForm form = TextForm::kSystemCodePage;
        BuildOutputs outputs(projectDir_, [&](const std::string& name, std::string* path) {
            ResolvedItem s = Resolve(name, TextForm::kSystemCodePage, *fileDir, projectDir_);
            if (!s.usable) return false;
            *path = std::move(s.path);
            return true;
        });
        std::string value;
        for (const Item& item : items_) {
            if (item.metadata == nullptr && !SameWordIgnoringCase(item.element, "Midl")) continue;
            if (item.missing || item.outputFolder) continue;
            outputs.BeginItem(item.element, item.path);
            if (item.metadata != nullptr) {
                fileDir = &item.metadata->fileDir;
                form = item.metadata->form;
                for (const auto& [name, text] : item.metadata->values) {
                    SystemName system = SystemNameOf(text, form);
                    if (system.complete) outputs.Metadatum(name, system.text);
                }
            }
            outputs.EndItem();
            fileDir = &projectDir_;
        }
        return outputs;
    }

    void AddItems(const Event& e, TextForm form, const std::string& fileDir) {
        std::vector<std::string> excludes;
        for (const std::string& part : SplitItemPaths(e.exclude)) {
            ResolvedItem s = Resolve(part, form, fileDir, projectDir_);
            if (s.usable) excludes.push_back(std::move(s.path));
        }
        if (e.metadata != nullptr) {
            e.metadata->fileDir = fileDir;
            e.metadata->form = form;
        }
        for (const std::string& part : SplitItemPaths(e.include)) {
            ResolvedItem s = Resolve(part, form, fileDir, projectDir_);
            if (s.path.empty()) continue;
            // A build's output folder is not looked into, nor its wildcards.
            if (NamesOutputFolder(part)) {
                items_.push_back(Item{e.element, std::move(s.path), false, true, nullptr});
                continue;
            }
            if (!s.usable) {
                items_.push_back(Item{e.element, std::move(s.path), true, false, nullptr});
                continue;
            }
            AddExpanded(e.element, s.path, excludes, e.metadata);
        }
    }

    void AddExpanded(const std::string& element, const std::string& itemPath,
                     const std::vector<std::string>& excludes,
                     const std::shared_ptr<ItemMetadata>& metadata = nullptr) {
        // Without a directory to list, a wildcard finds nothing.
        if (source_.nativeBase.empty() && HasWildcard(itemPath)) return;
        GlobResult found = ExpandItemPath(source_.nativeBase, itemPath, excludes, source_.names);
        for (std::string& path : found.paths) {
            if (!path.empty())
                items_.push_back(Item{element, std::move(path), false, false, metadata});
        }
    }

    void RemoveItems(const Event& e, TextForm form, const std::string& fileDir) {
        for (const std::string& part : SplitItemPaths(e.remove)) {
            ResolvedItem s = Resolve(part, form, fileDir, projectDir_);
            if (!s.usable) continue;
            items_.erase(std::remove_if(items_.begin(), items_.end(),
                                        [&](const Item& item) {
                                            return SameWordIgnoringCase(item.element, e.element) &&
                                                   MatchesItemPath(s.path, item.path);
                                        }),
                         items_.end());
        }
    }

    // Shared items are read where they are imported; other imports (the
    // toolsets' .props and .targets) name no file of the project.
    ReadOutcome Import(const std::string& value, TextForm form, const std::string& fileDir,
                       int depth) {
        ResolvedItem s = Resolve(value, form, fileDir, fileDir);
        if (!s.usable || HasWildcard(s.path) || !IsSharedItems(s.path)) return ReadOutcome::kOk;
        if (depth + 1 > kMaxImportDepth ||
            !imported_.insert(PathKey(s.path.c_str(), s.path.size())).second)
            return ReadOutcome::kOk;
        HeapBuffer text;
        std::size_t size = 0;
        ReadOutcome r = source_.load(s.path.c_str(), text, &size);
        if (r == ReadOutcome::kNoMemory) return r;
        if (r == ReadOutcome::kOk) {
            r = ReadFile(text.Data(), size, ProjectDirOf(s.path), depth + 1);
            if (r == ReadOutcome::kNoMemory) return r;
        }
        if (r != ReadOutcome::kOk && !listing_.AddMissingProject(s.path.c_str()))
            return ReadOutcome::kNoMemory;
        return ReadOutcome::kOk;
    }

    // An item path as the system spells it, its properties replaced, and
    // joined to joinDir unless a property put it in place.
    ResolvedItem Resolve(const std::string& value, TextForm form, const std::string& fileDir,
                         const std::string& joinDir) const {
        SystemName name = SystemNameOf(value, form);
        std::string out;
        bool known = true;
        bool anchored = false;
        const std::string& text = name.text;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t open = text.find("$(", at);
            if (open == std::string::npos) {
                out.append(text, at, std::string::npos);
                break;
            }
            out.append(text, at, open - at);
            std::size_t close = text.find(')', open + 2);
            if (close == std::string::npos) {
                out.append(text, open, std::string::npos);
                known = false;
                break;
            }
            std::string_view property(text.data() + open + 2, close - open - 2);
            std::string replacement;
            if (PropertyValue(property, fileDir, &replacement)) {
                if (open == 0) anchored = true;
                out += replacement;
            } else {
                out.append(text, open, close + 1 - open);
                known = false;
            }
            at = close + 1;
        }
        // Item transforms and metadata are MSBuild's evaluation, not names.
        if (out.find("@(") != std::string::npos || out.find("%(") != std::string::npos)
            known = false;
        if (!anchored) out = JoinListed(joinDir, out);
        return ResolvedItem{std::move(out), name.complete && known};
    }

    // The four properties a project's names are written with, as the
    // chosen file's directory sees them. Directories end in "\" as MSBuild's
    // do (none when they are the chosen file's own, which names join to
    // as they are), except MSBuildProjectDirectory, which never ends in one.
    bool PropertyValue(std::string_view property, const std::string& fileDir,
                       std::string* value) const {
        auto directory = [](const std::string& dir) { return JoinListed(dir, ""); };
        if (SameWordIgnoringCase(property, "MSBuildThisFileDirectory")) {
            *value = directory(fileDir);
        } else if (SameWordIgnoringCase(property, "MSBuildProjectDirectory")) {
            *value = projectDir_.empty() ? std::string(".") : projectDir_;
        } else if (SameWordIgnoringCase(property, "ProjectDir")) {
            *value = directory(projectDir_);
        } else if (SameWordIgnoringCase(property, "SolutionDir")) {
            *value = directory(solutionDir_);
        } else {
            return false;
        }
        return true;
    }

    Listing& listing_;
    const MsbuildProject& project_;
    const ProjectSource& source_;
    std::string projectDir_;
    std::string solutionDir_;
    std::vector<Item> items_;
    std::unordered_set<std::string> imported_;
};

}  // namespace

ReadOutcome ReadMsbuildProject(Listing& listing, const char* text, std::size_t size,
                               const MsbuildProject& project, const ProjectSource& source) {
    try {
        MsbuildRead read(listing, project, source);
        return read.Run(text, size);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
