// The evaluation keeps its own stack of open files: an import pushes the
// imported file and the importing one resumes when it ends, so a chain of
// any depth costs heap, never the C stack. Every text is UTF-8 inside;
// names go to the system code page when they become items.
#include "engine/projects/msbuild_eval.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/listing.h"
#include "engine/projects/msbuild_condition.h"
#include "engine/projects/msbuild_expand.h"
#include "engine/projects/msbuild_glob.h"
#include "engine/projects/project_encoding.h"
#include "engine/projects/project_names.h"
#include "engine/projects/xml_reader.h"
#include "support/codepage.h"

namespace lm {
namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Item types that name no file of the project.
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
    "ProjectTools",
    "SupportedPlatform",
    "Analyzer",
    "Using",
    // A property sheet's user macros, and the item types a toolset declares.
    "BuildMacro",
    "PropertyPageSchema",
    "AvailableItemName",
};

// Attributes of an item element that are not its metadata.
constexpr const char* kItemAttributes[] = {
    "Include",
    "Exclude",
    "Remove",
    "Update",
    "Condition",
    "Label",
    "KeepMetadata",
    "RemoveMetadata",
    "KeepDuplicates",
    "MatchOnMetadata",
    "MatchOnMetadataOptions",
};

// The properties that name a build's output folders.
constexpr std::string_view kOutputFolderProperties[] = {
    "IntDir",
    "OutDir",
    "TargetDir",
    "GeneratedFilesDir",
    "IntermediateOutputPath",
    "OutputPath",
    "BaseIntermediateOutputPath",
};

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Upper(a[i]) != Upper(b[i])) return false;
    }
    return true;
}

bool EndsWithWord(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && SameWord(text.substr(text.size() - end.size()), end);
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool IsFalse(const PropertyValue* value) {
    return value != nullptr && SameWord(Trim(value->text), "false");
}

bool NamesFiles(std::string_view element) {
    if (element.empty() || element.front() == '_') return false;  // a build's private list
    for (const char* name : kNotFiles) {
        if (SameWord(element, name)) return false;
    }
    return true;
}

bool IsItemAttribute(std::string_view name) {
    for (const char* a : kItemAttributes) {
        if (SameWord(name, a)) return true;
    }
    return false;
}

// A system code page text as UTF-8.
std::string SystemToUtf8(const std::string& text) {
    if (SystemCodePage() == kCodePageUtf8) return text;
    return ToUtf8(text, SystemCodePage()).out;
}

std::string FileNameOfListed(std::string_view path) {
    std::size_t sep = path.find_last_of("\\/");
    return std::string(sep == std::string_view::npos ? path : path.substr(sep + 1));
}

// The directory of a listed file as it is written, ending in "\" (".\" for
// the chosen file's).
std::string DirOfListed(const std::string& path) {
    std::size_t sep = path.find_last_of("\\/");
    if (sep == std::string::npos) return ".\\";
    return path.substr(0, sep) + '\\';
}

// A name joined to a listed directory as it is written ("app\" and
// "..\shared\x" give "app\..\shared\x"), so that the report shows names as
// the projects spell them; the chosen file's directory adds nothing.
std::string JoinWritten(const std::string& dir, std::string_view name) {
    if (IsRootedListed(name) || dir == ".\\" || dir.empty()) return std::string(name);
    std::string joined = dir;
    if (joined.back() != '\\' && joined.back() != '/') joined += '\\';
    joined.append(name);
    return joined;
}

// A name that starts in a directory of the chosen file's own (".\x.c") as
// x.c, as names relative to that directory are listed.
std::string WithoutDotSteps(std::string_view name) {
    while (name.size() >= 2 && name[0] == '.' && (name[1] == '\\' || name[1] == '/')) {
        name.remove_prefix(2);
        while (!name.empty() && (name[0] == '\\' || name[0] == '/')) name.remove_prefix(1);
    }
    return name.empty() ? std::string(".") : std::string(name);
}

std::string StemOf(const std::string& fileName) {
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

std::string ExtensionOf(const std::string& fileName) {
    std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

// How many directories stand above a native absolute directory.
std::size_t LevelsOf(const std::string& nativeDir) {
    std::size_t levels = 0;
    std::size_t at = 0;
    bool unc = nativeDir.size() >= 2 && (nativeDir[0] == '\\' || nativeDir[0] == '/') &&
               (nativeDir[1] == '\\' || nativeDir[1] == '/');
    while (at < nativeDir.size()) {
        std::size_t end = nativeDir.find_first_of("\\/", at);
        if (end == std::string::npos) end = nativeDir.size();
        if (end > at) ++levels;
        at = end + 1;
    }
    if (nativeDir.size() >= 2 && nativeDir[1] == ':' && levels > 0) --levels;
    if (unc) levels = levels >= 2 ? levels - 2 : 0;
    return levels;
}

struct FileInfo {
    std::string dir;  // listed, ending in "\"
    std::string name;
    std::string stem;
};

struct RawMetadatum {
    std::string name;
    std::string value;
    std::string condition;
};

// One item element as pass one found it. The Include is its own string (it
// may be hundreds of megabytes, taken over later); the type, Exclude, Remove
// and Condition share one, so that a project of many small items holds
// little more than its text.
class ItemRecord {
  public:
    ItemRecord(std::uint32_t inFile, std::uint32_t inGroup, std::string included,
               std::string_view element, std::string_view exclude, std::string_view remove,
               std::string_view condition)
        : file(inFile), group(inGroup), include(std::move(included)) {
        rest_.reserve(element.size() + exclude.size() + remove.size() + condition.size());
        rest_.append(element);
        ends_[0] = static_cast<std::uint32_t>(rest_.size());
        rest_.append(exclude);
        ends_[1] = static_cast<std::uint32_t>(rest_.size());
        rest_.append(remove);
        ends_[2] = static_cast<std::uint32_t>(rest_.size());
        rest_.append(condition);
    }

    std::string_view Element() const { return Part(0, ends_[0]); }
    std::string_view Exclude() const { return Part(ends_[0], ends_[1]); }
    std::string_view Remove() const { return Part(ends_[1], ends_[2]); }
    std::string_view Condition() const { return Part(ends_[2], rest_.size()); }

    std::uint32_t file;
    std::uint32_t group;  // its item group's condition, in groupConditions_
    std::string include;
    std::vector<RawMetadatum> metadata;

  private:
    std::string_view Part(std::size_t begin, std::size_t end) const {
        return std::string_view(rest_).substr(begin, end - begin);
    }

    std::string rest_;
    std::uint32_t ends_[3];
};

enum class Ctx : std::uint8_t {
    kRoot,
    kPropertyGroup,
    kProperty,
    kItemGroup,
    kItem,
    kMetadata,
    kImportGroup,
    kChoose,
    kWhen,
    kOtherwise,
    kOther,  // read for nothing, with all it holds
};

struct Open {
    std::string_view name;
    Ctx ctx;
    bool active;          // its conditions (and its Choose's branch) hold
    bool taken;           // a Choose: a branch was taken
    std::uint32_t index;  // an item group's condition; an item's record
};

struct Frame {
    std::string text;
    xml::Reader reader;
    std::uint32_t file;
    std::vector<Open> open;
    std::string value;      // the open property's or metadatum's text
    std::string condition;  // the open metadatum's condition

    Frame(std::string t, std::uint32_t f)
        : text(std::move(t)), reader(text.c_str(), text.size()), file(f) {}
};

class Evaluation {
  public:
    Evaluation(const MsbuildRequest& request, MsbuildEvaluation& out)
        : request_(request), out_(out) {
        exists_ = [this](const std::string& listed) {
            if (!request_.exists) return false;
            ConvertedText system = Utf8ToSystem(listed);
            return system.complete && request_.exists(system.out.c_str());
        };
        levels_ = LevelsOf(request.nativeBase);
    }

    ReadOutcome Run(const char* text, std::size_t size) {
        std::string projectPath =
            request_.path.empty() ? request_.fileName : SystemToUtf8(request_.path);
        std::string fileName = FileNameOfListed(projectPath);
        projectDir_ = DirOfListed(projectPath);
        projectJoin_ = SystemToUtf8(ProjectDirOf(request_.path));
        extension_ = ExtensionOf(fileName);
        std::string body = Decode(text, size);
        Grant(body.size());
        Prescan(body);
        SetReserved(projectPath, fileName);
        imported_.insert(Key(projectPath));

        // Directory.Build.props, the project, Directory.Build.targets.
        std::uint32_t project = AddFileInfo(projectPath);
        frames_.push_back(std::make_unique<Frame>(std::move(body), project));
        std::string props = FindAbove("Directory.Build.props");
        if (!props.empty()) PushFile(props);
        ReadFrames();
        std::string targets = FindAbove("Directory.Build.targets");
        if (!targets.empty()) PushFile(targets);
        ReadFrames();

        Items();
        // The items that stay, in order, moved within their own storage.
        if (removedAny_) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < items_.size(); ++i) {
                EvaluatedItem& item = items_[i];
                std::uint32_t first = firstOf_[i];
                if (!item.found.empty()) {
                    std::size_t stay = 0;
                    for (std::size_t k = 0; k < item.found.size(); ++k) {
                        if (removed_[first + k]) continue;
                        if (stay != k) item.found[stay] = std::move(item.found[k]);
                        ++stay;
                    }
                    item.found.erase(item.found.begin() + static_cast<std::ptrdiff_t>(stay),
                                     item.found.end());
                    if (item.found.empty()) continue;
                } else if (removed_[first]) {
                    continue;
                }
                if (kept != i) items_[kept] = std::move(item);
                ++kept;
            }
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
        }
        out_.items = std::move(items_);
        records_.clear();
        byKey_.clear();
        return ReadOutcome::kOk;
    }

  private:
    static std::string Key(const std::string& listed) {
        std::string key = NormalizeListed(listed);
        for (char& c : key) c = c == '/' ? '\\' : Upper(c);
        return key;
    }

    std::string Decode(const char* text, std::size_t size) const {
        ProjectText decoded = DecodeProjectText(text, size, ProjectSyntax::kXml);
        if (decoded.form == TextForm::kSystemCodePage) return SystemToUtf8(decoded.text);
        return std::move(decoded.text);
    }

    // The first ProjectConfiguration item and whether the project is
    // SDK-style: the configuration has to be known before the first
    // condition is evaluated.
    void Prescan(const std::string& body) {
        xml::Reader reader(body.c_str(), body.size());
        std::vector<std::string_view> path;
        std::string value;
        for (;;) {
            xml::Node node = reader.Next();
            if (node == xml::Node::kDone) break;
            if (node == xml::Node::kEnd) {
                if (!path.empty()) path.pop_back();
                continue;
            }
            if (node != xml::Node::kStart) continue;
            std::string_view name = reader.Name();
            if (path.empty() && name == "Project") {
                if (reader.AttributeValue("Sdk", value) && !Trim(value).empty()) sdk_ = true;
            } else if (path.size() == 1 && (name == "Sdk" || name == "Import")) {
                if (reader.AttributeValue(name == "Sdk" ? "Name" : "Sdk", value) &&
                    !Trim(value).empty())
                    sdk_ = true;
            } else if (path.size() == 2 && path[1] == "ItemGroup" &&
                       name == "ProjectConfiguration" && firstConfiguration_.empty()) {
                if (reader.AttributeValue("Include", value)) firstConfiguration_ = Trim(value);
            }
            path.push_back(name);
        }
    }

    void SetReserved(const std::string& projectPath, const std::string& fileName) {
        std::string stem = StemOf(fileName);
        std::string projectDirNoSep = NormalizeListed(projectDir_);
        props_.SetFixed("MSBuildProjectDirectory", PropertyValue::Path(projectDirNoSep));
        props_.SetFixed("MSBuildProjectFile", PropertyValue::Plain(fileName));
        props_.SetFixed("MSBuildProjectName", PropertyValue::Plain(stem));
        props_.SetFixed("MSBuildProjectExtension", PropertyValue::Plain(extension_));
        props_.SetFixed("MSBuildProjectFullPath", PropertyValue::Path(projectPath));
        (void)props_.Set("ProjectDir", PropertyValue::Path(projectDir_));
        (void)props_.Set("ProjectName", PropertyValue::Plain(stem));
        (void)props_.Set("ProjectFileName", PropertyValue::Plain(fileName));
        (void)props_.Set("ProjectExt", PropertyValue::Plain(extension_));
        (void)props_.Set("ProjectPath", PropertyValue::Path(projectPath));

        // A project counted alone is its own solution, as Visual Studio
        // makes one for it.
        std::string solutionDir = projectDir_;
        std::string solutionName = stem;
        std::string solutionFile = stem + ".sln";
        if (!request_.solutionFile.empty()) {
            solutionDir = WithTrailingSeparator(
                request_.solutionDir.empty() ? std::string(".")
                                             : NormalizeListed(SystemToUtf8(request_.solutionDir)));
            solutionName = SystemToUtf8(request_.solutionName);
            solutionFile = SystemToUtf8(request_.solutionFile);
        }
        props_.SetFixed("SolutionDir", PropertyValue::Path(solutionDir));
        props_.SetFixed("SolutionName", PropertyValue::Plain(solutionName));
        props_.SetFixed("SolutionFileName", PropertyValue::Plain(solutionFile));
        props_.SetFixed("SolutionExt", PropertyValue::Plain(ExtensionOf(solutionFile)));
        props_.SetFixed("SolutionPath", PropertyValue::Path(solutionDir + solutionFile));

        bool cpp = SameWord(extension_, ".vcxproj") || SameWord(extension_, ".vcxitems");
        std::string configuration = "Debug";
        std::string platform = cpp && !sdk_ ? "Win32" : "AnyCPU";
        std::string_view first = firstConfiguration_;
        if (!first.empty()) {
            std::size_t bar = first.find('|');
            configuration = std::string(Trim(first.substr(0, bar)));
            if (bar != std::string_view::npos) platform = std::string(Trim(first.substr(bar + 1)));
        }
        std::string_view asked = request_.configuration;
        if (!Trim(asked).empty()) {
            std::size_t bar = asked.find('|');
            std::string_view c = Trim(asked.substr(0, bar));
            if (!c.empty()) configuration = std::string(c);
            if (bar != std::string_view::npos) {
                std::string_view p = Trim(asked.substr(bar + 1));
                if (!p.empty()) platform = std::string(p);
            }
        }
        // Solutions write .NET's platform with a blank; MSBuild's has none.
        if (SameWord(platform, "Any CPU")) platform = "AnyCPU";
        props_.SetFixed("Configuration", PropertyValue::Plain(configuration));
        props_.SetFixed("Platform", PropertyValue::Plain(platform));
        props_.SetFixed("VisualStudioVersion", PropertyValue::Plain("17.0"));
        out_.configuration = configuration + "|" + platform;
    }

    std::uint32_t AddFileInfo(const std::string& listed) {
        FileInfo info;
        info.dir = DirOfListed(listed);
        info.name = FileNameOfListed(listed);
        info.stem = StemOf(info.name);
        files_.push_back(std::move(info));
        return static_cast<std::uint32_t>(files_.size() - 1);
    }

    // Each text read lets substitutions add a few times its size, with room
    // for every real project besides (a directory property before each of
    // 300 000 items adds some 30 MB).
    void Grant(std::size_t textBytes) {
        constexpr std::size_t kEveryProject = std::size_t{64} << 20;
        constexpr std::size_t kPerTextByte = 8;
        std::size_t grant = textBytes > (SIZE_MAX - kEveryProject) / kPerTextByte
                                ? SIZE_MAX
                                : kPerTextByte * textBytes + (granted_ ? 0 : kEveryProject);
        granted_ = true;
        budget_ = grant > SIZE_MAX - budget_ ? SIZE_MAX : budget_ + grant;
    }

    ExpandScope Scope(std::uint32_t file) const {
        const FileInfo& f = files_[file];
        return ExpandScope{&props_,     f.name,   f.stem,  f.dir,
                           projectDir_, &exists_, levels_, &budget_};
    }

    // The first dir\name found walking up from the project's directory.
    std::string FindAbove(std::string_view name) const {
        std::string dir = NormalizeListed(projectDir_);
        for (;;) {
            std::string candidate = CombineListed(dir, name);
            if (exists_(candidate)) return candidate;
            std::string parent;
            if (!ParentListed(dir, levels_, &parent)) return std::string();
            dir = std::move(parent);
        }
    }

    // Reads an imported file on top of the importing one, unless it was
    // read already (a loop). Shared items that cannot be read, or that are
    // no XML document (Visual Studio refuses to load them), are listed
    // missing and none of their items are taken; other files that are not
    // there (the SDKs' and toolsets') are passed over, and other files that
    // are there are read for what they hold.
    void PushFile(const std::string& listed) {
        if (!imported_.insert(Key(listed)).second) return;
        bool shared = EndsWithWord(listed, ".vcxitems") || EndsWithWord(listed, ".projitems");
        ConvertedText system = Utf8ToSystem(listed);
        HeapBuffer text;
        std::size_t size = 0;
        ReadOutcome r = ReadOutcome::kCannotOpen;
        // No file has a longer name: an import named from its own directory
        // twice over would otherwise grow without end.
        bool nameable = system.complete && system.out.size() <= kLongestWindowsPath;
        if (nameable && request_.load) r = request_.load(system.out.c_str(), text, &size);
        if (r == ReadOutcome::kNoMemory) throw std::bad_alloc();
        if (r != ReadOutcome::kOk) {
            if (shared) out_.missingImports.push_back(MissingImport{system.out, 0});
            return;
        }
        std::string body = Decode(text.Data(), size);
        text.Release();
        Grant(body.size());
        if (shared) {
            std::uint32_t notXml = xml::NotXmlLine(body.c_str(), body.size());
            if (notXml != 0) {
                out_.missingImports.push_back(MissingImport{system.out, notXml});
                return;
            }
        }
        std::uint32_t file = AddFileInfo(listed);
        frames_.push_back(std::make_unique<Frame>(std::move(body), file));
    }

    void ReadFrames() {
        while (!frames_.empty()) {
            Frame& f = *frames_.back();
            switch (f.reader.Next()) {
                case xml::Node::kStart:
                    Start(f);  // may push an imported file
                    break;
                case xml::Node::kEnd:
                    End(f);
                    break;
                case xml::Node::kText:
                case xml::Node::kCdata:
                    if (!f.open.empty() && (f.open.back().ctx == Ctx::kProperty ||
                                            f.open.back().ctx == Ctx::kMetadata)) {
                        f.reader.AppendContent(f.value);
                    }
                    break;
                case xml::Node::kDone:
                    frames_.pop_back();
                    break;
            }
        }
    }

    std::string Attribute(const Frame& f, const char* name) const {
        std::string value;
        if (!f.reader.AttributeValue(name, value)) value.clear();
        return value;
    }

    bool Holds(const Frame& f) const {
        std::string condition = Attribute(f, "Condition");
        return condition.empty() || ConditionHolds(condition, Scope(f.file));
    }

    void Start(Frame& f) {
        std::string_view name = f.reader.Name();
        Open o{name, Ctx::kOther, false, false, kNone};
        bool doImport = false;
        if (f.open.empty()) {
            if (name == "Project") {
                o.ctx = Ctx::kRoot;
                o.active = true;
            }
        } else {
            Open& parent = f.open.back();
            switch (parent.ctx) {
                case Ctx::kRoot:
                case Ctx::kWhen:
                case Ctx::kOtherwise:
                    if (name == "PropertyGroup") {
                        o.ctx = Ctx::kPropertyGroup;
                        o.active = parent.active && Holds(f);
                    } else if (name == "ItemGroup") {
                        o.ctx = Ctx::kItemGroup;
                        o.active = parent.active;
                        if (o.active) {
                            groupConditions_.push_back(Attribute(f, "Condition"));
                            o.index = static_cast<std::uint32_t>(groupConditions_.size() - 1);
                        }
                    } else if (name == "Choose") {
                        o.ctx = Ctx::kChoose;
                        o.active = parent.active;
                    } else if (parent.ctx == Ctx::kRoot && name == "ImportGroup") {
                        o.ctx = Ctx::kImportGroup;
                        o.active = parent.active && Holds(f);
                    } else if (parent.ctx == Ctx::kRoot && name == "Import") {
                        doImport = parent.active;
                    }
                    break;
                case Ctx::kChoose:
                    if (name == "When" || name == "Otherwise") {
                        o.ctx = name == "When" ? Ctx::kWhen : Ctx::kOtherwise;
                        o.active = parent.active && !parent.taken &&
                                   (o.ctx == Ctx::kOtherwise || Holds(f));
                        if (o.active) parent.taken = true;
                    }
                    break;
                case Ctx::kImportGroup:
                    if (name == "Import") doImport = parent.active;
                    break;
                case Ctx::kPropertyGroup:
                    o.ctx = Ctx::kProperty;
                    o.active = parent.active && Holds(f);
                    f.value.clear();
                    break;
                case Ctx::kItemGroup:
                    o.ctx = Ctx::kItem;
                    if (parent.active) o.index = Record(f, parent.index);
                    break;
                case Ctx::kItem:
                    if (parent.index != kNone) {
                        o.ctx = Ctx::kMetadata;
                        f.value.clear();
                        f.condition = Attribute(f, "Condition");
                    }
                    break;
                default:
                    break;
            }
        }
        f.open.push_back(o);
        if (doImport) Import(f);
    }

    std::uint32_t Record(const Frame& f, std::uint32_t group) {
        ItemRecord r(f.file, group, Attribute(f, "Include"), f.reader.Name(),
                     Attribute(f, "Exclude"), Attribute(f, "Remove"), Attribute(f, "Condition"));
        for (const xml::Attribute& a : f.reader.Attributes()) {
            if (IsItemAttribute(a.name)) continue;
            std::string name(a.name);
            r.metadata.push_back(RawMetadatum{name, Attribute(f, name.c_str()), std::string()});
        }
        records_.push_back(std::move(r));
        return static_cast<std::uint32_t>(records_.size() - 1);
    }

    void Import(const Frame& f) {
        std::string project = Attribute(f, "Project");
        if (Trim(project).empty() || !Holds(f)) return;
        PropertyValue v = ExpandProperties(project, Scope(f.file), ExpandMode::kCondition);
        std::string_view path = Trim(v.text);
        if (v.Unknown() || path.empty() || path.find_first_of("*?") != std::string_view::npos)
            return;
        // A path that a directory property or a function starts is a path
        // of its own; another is relative to the importing file.
        std::size_t begin = static_cast<std::size_t>(path.data() - v.text.data());
        bool anchored = FlagsOfPart(v, begin, begin + path.size()).anchored;
        PushFile(anchored ? WithoutDotSteps(path) : JoinWritten(files_[f.file].dir, path));
    }

    void End(Frame& f) {
        // The innermost open element of that name closes, with all inside it;
        // an end tag that closes nothing open is passed over.
        std::string_view name = f.reader.Name();
        std::size_t open = f.open.size();
        while (open > 0 && f.open[open - 1].name != name) --open;
        if (open == 0) return;
        while (f.open.size() >= open) {
            Open o = f.open.back();
            f.open.pop_back();
            Close(f, o);
        }
    }

    void Close(Frame& f, const Open& o) {
        if (o.ctx == Ctx::kProperty && o.active) {
            (void)props_.Set(o.name, ExpandProperties(f.value, Scope(f.file), ExpandMode::kValue));
        } else if (o.ctx == Ctx::kMetadata && !f.open.empty() && f.open.back().ctx == Ctx::kItem) {
            records_[f.open.back().index].metadata.push_back(
                RawMetadatum{std::string(o.name), f.value, f.condition});
        }
    }

    // The items, with the final properties.
    void Items() {
        if (sdk_ && !IsFalse(props_.Find("EnableDefaultItems")) &&
            !IsFalse(props_.Find("EnableDefaultCompileItems"))) {
            if (SameWord(extension_, ".vbproj")) DefaultCompileItems("vb");
            if (SameWord(extension_, ".csproj")) DefaultCompileItems("cs");
        }
        for (ItemRecord& r : records_) {
            if (!NamesFiles(r.Element())) continue;
            ExpandScope scope = Scope(r.file);
            if (r.group != kNone && !ConditionHolds(groupConditions_[r.group], scope)) continue;
            if (!ConditionHolds(r.Condition(), scope)) continue;
            if (!Trim(r.include).empty()) {
                Include(r, scope);
            } else if (!Trim(r.Remove()).empty()) {
                Remove(r, scope);
            }
        }
    }

    void DefaultCompileItems(const char* extension) {
        std::string dir = projectJoin_;
        std::vector<std::string> excludes;
        for (const char* pattern : {"bin\\**", "obj\\**", "**\\.*\\**"}) {
            excludes.push_back(Utf8ToSystem(JoinListed(dir, pattern)).out);
        }
        ConvertedText include = Utf8ToSystem(JoinListed(dir, std::string("**\\*.") + extension));
        if (!include.complete || request_.nativeBase.empty()) return;
        GlobResult found = ExpandItemPath(request_.nativeBase, include.out, excludes,
                                          request_.names, request_.walkThreads);
        EvaluatedItem item;
        item.element = "Compile";
        AddFound(std::move(item), found.paths);
    }

    // One part of an expanded value, as a name of the listing (UTF-8).
    struct Name {
        std::string text;
        bool missing;
        bool outputFolder;
    };

    // Calls each with every ";"-separated part of value. value's text may
    // be taken over (a single long name is not copied again).
    template <typename Each>
    void ForEachPart(PropertyValue& value, Each each) const {
        std::string& t = value.text;
        std::size_t at = 0;
        while (at <= t.size()) {
            std::size_t end = t.find(';', at);
            if (end == std::string::npos) end = t.size();
            std::size_t b = at;
            std::size_t e = end;
            while (b < e && IsBlank(t[b])) ++b;
            while (e > b && IsBlank(t[e - 1])) --e;
            if (e > b) {
                std::string_view part(t.data() + b, e - b);
                PartFlags flags = FlagsOfPart(value, b, e);
                Name name;
                name.outputFolder = flags.named;
                if (part.size() > kMaxMsbuildName) {
                    // No name: kept as written, never parsed.
                    if (b == 0 && e == t.size() && projectJoin_.empty()) {
                        name.text = std::move(t);
                        t.clear();
                        end = 0;
                    } else {
                        name.text = JoinListed(projectJoin_, std::string(part));
                    }
                    name.missing = true;
                } else if (flags.unknown || part.find("@(") != std::string_view::npos ||
                           part.find("%(") != std::string_view::npos) {
                    // Item lists and metadata are a build's, not names.
                    name.text = flags.anchored ? std::string(part)
                                               : JoinListed(projectJoin_, std::string(part));
                    name.missing = true;
                } else {
                    name.text = flags.anchored ? WithoutDotSteps(part)
                                               : JoinListed(projectJoin_, std::string(part));
                    name.missing = false;
                }
                each(name);
            }
            at = end + 1;
        }
    }

    PropertyValue ExpandName(std::string_view text, const ExpandScope& scope) const {
        return ExpandProperties(text, scope, ExpandMode::kName, kOutputFolderProperties,
                                sizeof kOutputFolderProperties / sizeof kOutputFolderProperties[0]);
    }

    std::shared_ptr<const std::vector<MsbuildMetadatum>> Metadata(const ItemRecord& r,
                                                                  const ExpandScope& scope) const {
        if (r.metadata.empty()) return nullptr;
        auto list = std::make_shared<std::vector<MsbuildMetadatum>>();
        for (const RawMetadatum& m : r.metadata) {
            if (!ConditionHolds(m.condition, scope)) continue;
            list->push_back(MsbuildMetadatum{m.name, ExpandName(m.value, scope).text});
        }
        return list;
    }

    // The record's Include is not needed again: a value without references
    // is taken over, not copied (an Include may be hundreds of megabytes).
    void Include(ItemRecord& r, const ExpandScope& scope) {
        std::unordered_set<std::string> literalExcludes;
        std::vector<std::string> wildcardExcludes;
        if (!Trim(r.Exclude()).empty()) {
            PropertyValue exclude = ExpandName(r.Exclude(), scope);
            ForEachPart(exclude, [&](const Name& name) {
                if (name.missing) return;
                ConvertedText system = Utf8ToSystem(name.text);
                if (!system.complete) return;
                if (HasWildcard(system.out)) {
                    wildcardExcludes.push_back(std::move(system.out));
                } else {
                    std::string path = UnescapeItemPath(system.out);
                    literalExcludes.insert(PathKey(path.c_str(), path.size()));
                }
            });
        }
        auto excluded = [&](const std::string& path) {
            if (!literalExcludes.empty() &&
                literalExcludes.count(PathKey(path.c_str(), path.size())) != 0)
                return true;
            for (const std::string& pattern : wildcardExcludes) {
                if (MatchesItemPath(pattern, path)) return true;
            }
            return false;
        };
        std::shared_ptr<const std::vector<MsbuildMetadatum>> metadata = Metadata(r, scope);
        PropertyValue include = r.include.find("$(") == std::string::npos
                                    ? PropertyValue::Plain(std::move(r.include))
                                    : ExpandName(r.include, scope);
        r.include = std::string();
        ForEachPart(include, [&](const Name& name) {
            EvaluatedItem item;
            item.element = std::string(r.Element());
            item.outputFolderName = name.outputFolder;
            item.metadata = metadata;
            ConvertedText system = Utf8ToSystem(name.text);
            if (name.missing || !system.complete) {
                item.path = std::move(system.out);
                item.missing = true;
                // Bytes that did not decode (U+FFFD) leave no name as written.
                if (!name.missing && name.text.find("\xEF\xBF\xBD") == std::string::npos)
                    item.utf8Path = name.text;
                Add(std::move(item));
                return;
            }
            if (!HasWildcard(system.out)) {
                item.path = UnescapeItemPath(system.out);
                if (!item.path.empty() && !excluded(item.path)) Add(std::move(item));
                return;
            }
            // Without a directory to list, a wildcard finds nothing.
            if (request_.nativeBase.empty()) return;
            GlobResult found = ExpandItemPath(request_.nativeBase, system.out, wildcardExcludes,
                                              request_.names, request_.walkThreads);
            if (!literalExcludes.empty()) {
                found.paths.erase(std::remove_if(found.paths.begin(), found.paths.end(), excluded),
                                  found.paths.end());
            }
            AddFound(std::move(item), found.paths);
        });
    }

    void Add(EvaluatedItem item) {
        items_.push_back(std::move(item));
        Added(1);
    }

    // A wildcard's files as one item that stands for an item of each, in
    // order (300 000 files make no 300 000 items); none when it found none.
    void AddFound(EvaluatedItem item, std::vector<std::string>& paths) {
        paths.erase(std::remove_if(paths.begin(), paths.end(),
                                   [](const std::string& p) { return p.empty(); }),
                    paths.end());
        if (paths.empty()) return;
        item.path.clear();
        item.found = std::move(paths);
        std::size_t n = item.found.size();
        items_.push_back(std::move(item));
        Added(n);
    }

    // Items are numbered by the files they stand for: item i's first is
    // firstOf_[i], and removed_ has a mark for each.
    void Added(std::size_t files) {
        if (files > kNone - 1 - removed_.size()) throw std::bad_alloc();
        firstOf_.push_back(static_cast<std::uint32_t>(removed_.size()));
        removed_.resize(removed_.size() + files, 0);
        if (indexed_) Index(items_.size() - 1);
    }

    static const std::string& FileOf(const EvaluatedItem& item, std::size_t k) {
        return item.found.empty() ? item.path : item.found[k];
    }
    static std::size_t FilesOf(const EvaluatedItem& item) {
        return item.found.empty() ? 1 : item.found.size();
    }

    // The item that stands for file number `file`.
    std::size_t ItemOf(std::uint32_t file) const {
        return static_cast<std::size_t>(std::upper_bound(firstOf_.begin(), firstOf_.end(), file) -
                                        firstOf_.begin()) -
               1;
    }

    // The index of folded paths is made at the first Remove of a literal
    // name (a project without one never pays for it); each file's path is
    // folded once.
    void Index(std::size_t index) {
        const EvaluatedItem& item = items_[index];
        if (item.missing) return;
        for (std::size_t k = 0; k < FilesOf(item); ++k) {
            const std::string& path = FileOf(item, k);
            if (path.size() <= kMaxMsbuildName) {
                byKey_[PathKey(path.c_str(), path.size())].push_back(firstOf_[index] +
                                                                     static_cast<std::uint32_t>(k));
            }
        }
    }

    // Takes the earlier files of the record's type that a Remove names away:
    // a literal name through the index of folded paths, a wildcard by
    // matching every file.
    void Remove(const ItemRecord& r, const ExpandScope& scope) {
        PropertyValue remove = ExpandName(r.Remove(), scope);
        ForEachPart(remove, [&](const Name& name) {
            if (name.missing) return;
            ConvertedText system = Utf8ToSystem(name.text);
            if (!system.complete) return;
            if (HasWildcard(system.out)) {
                for (std::size_t i = 0; i < items_.size(); ++i) {
                    const EvaluatedItem& live = items_[i];
                    if (live.missing || !SameWord(live.element, r.Element())) continue;
                    for (std::size_t k = 0; k < FilesOf(live); ++k) {
                        std::uint32_t file = firstOf_[i] + static_cast<std::uint32_t>(k);
                        if (!removed_[file] && MatchesItemPath(system.out, FileOf(live, k)))
                            Removed(file);
                    }
                }
                return;
            }
            std::string path = UnescapeItemPath(system.out);
            if (!indexed_) {
                indexed_ = true;
                for (std::size_t i = 0; i < items_.size(); ++i) Index(i);
            }
            auto it = byKey_.find(PathKey(path.c_str(), path.size()));
            if (it == byKey_.end()) return;
            for (std::uint32_t file : it->second) {
                if (SameWord(items_[ItemOf(file)].element, r.Element())) Removed(file);
            }
        });
    }

    void Removed(std::uint32_t file) {
        removed_[file] = 1;
        removedAny_ = true;
    }

    const MsbuildRequest& request_;
    MsbuildEvaluation& out_;
    std::function<bool(const std::string&)> exists_;
    std::size_t levels_ = 0;
    // What substitutions may still add (Grant); changed through the scopes,
    // which the const look-ups hand out.
    mutable std::size_t budget_ = 0;
    bool granted_ = false;
    std::string projectDir_;   // listed, ending in "\"
    std::string projectJoin_;  // what relative names join to ("" for the chosen file's directory)
    std::string extension_;
    std::string firstConfiguration_;
    bool sdk_ = false;
    PropertyTable props_;
    std::vector<FileInfo> files_;
    std::vector<std::unique_ptr<Frame>> frames_;
    std::unordered_set<std::string> imported_;
    std::vector<std::string> groupConditions_;
    // A deque: a project of many items never holds two copies of them while
    // a vector grows.
    std::deque<ItemRecord> records_;
    // The items in order, moved out whole at the end; removed_ marks the
    // files a Remove took away, firstOf_ the first file of each item.
    std::vector<EvaluatedItem> items_;
    std::vector<std::uint32_t> firstOf_;
    std::vector<char> removed_;
    bool removedAny_ = false;
    std::unordered_map<std::string, std::vector<std::uint32_t>> byKey_;
    bool indexed_ = false;
};

}  // namespace

ReadOutcome EvaluateMsbuildProject(const char* text, std::size_t size,
                                   const MsbuildRequest& request, MsbuildEvaluation& out) {
    try {
        Evaluation evaluation(request, out);
        return evaluation.Run(text, size);
    } catch (const std::bad_alloc&) {
        return ReadOutcome::kNoMemory;
    }
}

}  // namespace lm
