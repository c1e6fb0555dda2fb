// The evaluation keeps its own stack of open files: an import pushes the
// imported file and the importing one resumes when it ends, so a chain of
// any depth costs heap, never the C stack. Every text is UTF-8 inside;
// names go to the system code page when they become items.
#include "engine/projects/msbuild_eval.h"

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
#include "support/hashed_indices.h"
#include "support/utf8.h"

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
    // Its text (UTF-8), kept to the end of the evaluation: the item records
    // point into it. Where the file's bytes are already that text, they are
    // read where they lie (the chosen file's bytes, or raw).
    std::string_view text;
    HeapBuffer raw;
    std::unique_ptr<std::string> decoded;
};

struct RawMetadatum {
    std::string name;
    std::string value;
    std::string condition;
};

// One item element as pass one found it: where its start tag is, so that
// pass two reads its attributes again from the text, and a project of many
// small items holds little more than its text.
struct ItemRecord {
    std::size_t offset;  // of the element's name in its file's text
    std::uint32_t file;
    std::uint32_t group;     // its item group's condition, in groupConditions_
    std::uint32_t children;  // its metadata elements, in childMetadata_, or kNone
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
    xml::Reader reader;
    std::uint32_t file;
    std::vector<Open> open;
    std::string value;      // the open property's or metadatum's text
    std::string condition;  // the open metadatum's condition

    Frame(std::string_view text, std::uint32_t f) : reader(text.data(), text.size()), file(f) {}
};

// UTF-8 to the system code page. ASCII is the same in every code page: it
// is taken over, not copied (a name may be hundreds of megabytes), and utf8
// is left empty; any other text is left as it is.
ConvertedText ToSystem(std::string& utf8) {
    if (IsAsciiText(utf8)) return ConvertedText{std::move(utf8), true};
    return Utf8ToSystem(utf8);
}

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
        std::unique_ptr<std::string> decoded;
        std::string_view body;
        if (!Utf8AsWritten(text, size, ProjectSyntax::kXml, &body)) {
            decoded = std::make_unique<std::string>(Decode(text, size));
            body = *decoded;
        }
        Grant(body.size());
        Prescan(body);
        SetReserved(projectPath, fileName);
        imported_.insert(Key(projectPath));

        // Directory.Build.props, the project, Directory.Build.targets.
        std::uint32_t project = AddFileInfo(projectPath);
        files_[project].text = body;
        files_[project].decoded = std::move(decoded);
        frames_.push_back(std::make_unique<Frame>(body, project));
        std::string props = FindAbove("Directory.Build.props");
        if (!props.empty()) PushFile(props);
        ReadFrames();
        std::string targets = FindAbove("Directory.Build.targets");
        if (!targets.empty()) PushFile(targets);
        ReadFrames();

        Items();
        records_.clear();
        childMetadata_.clear();
        byKey_.Clear();
        Compact();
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
    void Prescan(std::string_view body) {
        xml::Reader reader(body.data(), body.size());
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
        std::unique_ptr<std::string> decoded;
        std::string_view body;
        if (!Utf8AsWritten(text.Data(), size, ProjectSyntax::kXml, &body)) {
            decoded = std::make_unique<std::string>(Decode(text.Data(), size));
            text.Release();
            body = *decoded;
        }
        Grant(body.size());
        if (shared) {
            std::uint32_t notXml = xml::NotXmlLine(body.data(), body.size());
            if (notXml != 0) {
                out_.missingImports.push_back(MissingImport{system.out, notXml});
                return;
            }
        }
        std::uint32_t file = AddFileInfo(listed);
        files_[file].text = body;
        files_[file].raw = std::move(text);
        files_[file].decoded = std::move(decoded);
        frames_.push_back(std::make_unique<Frame>(body, file));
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
        records_.push_back(ItemRecord{f.reader.NameOffset(), f.file, group, kNone});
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
            ItemRecord& r = records_[f.open.back().index];
            if (r.children == kNone) {
                childMetadata_.emplace_back();
                r.children = static_cast<std::uint32_t>(childMetadata_.size() - 1);
            }
            childMetadata_[r.children].push_back(
                RawMetadatum{std::string(o.name), f.value, f.condition});
        }
    }

    // The items, with the final properties: each record's start tag read
    // again from its file's text.
    void Items() {
        if (sdk_ && !IsFalse(props_.Find("EnableDefaultItems")) &&
            !IsFalse(props_.Find("EnableDefaultCompileItems"))) {
            if (SameWord(extension_, ".vbproj")) DefaultCompileItems("vb");
            if (SameWord(extension_, ".csproj")) DefaultCompileItems("cs");
        }
        std::unique_ptr<xml::Reader> reader;
        std::uint32_t readerFile = kNone;
        std::string condition;
        std::string include;
        for (const ItemRecord& r : records_) {
            if (r.file != readerFile) {
                const FileInfo& file = files_[r.file];
                reader = std::make_unique<xml::Reader>(file.text.data(), file.text.size());
                readerFile = r.file;
            }
            if (!reader->ReadTagAt(r.offset)) continue;
            std::string_view element = reader->Name();
            if (!NamesFiles(element)) continue;
            ExpandScope scope = Scope(r.file);
            if (r.group != kNone && !ConditionHolds(groupConditions_[r.group], scope)) continue;
            if (!reader->AttributeValue("Condition", condition)) condition.clear();
            if (!ConditionHolds(condition, scope)) continue;
            if (!reader->AttributeValue("Include", include)) include.clear();
            if (!Trim(include).empty()) {
                Include(r, *reader, std::move(include), scope);
                include = std::string();
                continue;
            }
            std::string remove;
            if (reader->AttributeValue("Remove", remove) && !Trim(remove).empty())
                Remove(element, remove, scope);
        }
    }

    std::uint32_t ElementId(std::string_view element) {
        auto known = elementIds_.find(element);
        if (known != elementIds_.end()) return known->second;
        out_.elements.emplace_back(element);
        auto id = static_cast<std::uint32_t>(out_.elements.size() - 1);
        elementIds_.emplace(out_.elements.back(), id);
        return id;
    }

    void DefaultCompileItems(const char* extension) {
        std::string dir = projectJoin_;
        std::vector<std::string> excludes;
        for (const char* pattern : {"bin\\**", "obj\\**", "**\\.*\\**"}) {
            excludes.push_back(Utf8ToSystem(JoinListed(dir, pattern)).out);
        }
        ConvertedText include = Utf8ToSystem(JoinListed(dir, std::string("**\\*.") + extension));
        if (!include.complete || request_.nativeBase.empty()) return;
        GlobNames found = ExpandItemPathNames(request_.nativeBase, include.out, excludes,
                                              request_.names, request_.walkThreads);
        AddFound(found, ElementId("Compile"), kNoMetadata, false, false,
                 [](const std::string&) { return false; });
    }

    // One part of an expanded value, as a name of the listing (UTF-8).
    struct Name {
        std::string text;
        bool missing;
        bool outputFolder;
    };

    // Calls each with every ";"-separated part of value. value's text may
    // be taken over (a single long name is not copied again), and so may
    // the part's.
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

    // The metadata of the item whose start tag the reader holds: its
    // attributes, then its child elements whose conditions hold. kNoMetadata
    // when it has neither.
    std::uint32_t Metadata(const ItemRecord& r, const xml::Reader& reader,
                           const ExpandScope& scope) {
        std::vector<MsbuildMetadatum> list;
        bool any = r.children != kNone;
        std::string value;
        for (const xml::Attribute& a : reader.Attributes()) {
            if (IsItemAttribute(a.name)) continue;
            any = true;
            // The first of the name, as a look-up by name finds it.
            if (!reader.AttributeValue(a.name, value)) value.clear();
            list.push_back(MsbuildMetadatum{std::string(a.name), ExpandName(value, scope).text});
        }
        if (!any) return kNoMetadata;
        if (r.children != kNone) {
            for (const RawMetadatum& m : childMetadata_[r.children]) {
                if (!ConditionHolds(m.condition, scope)) continue;
                list.push_back(MsbuildMetadatum{m.name, ExpandName(m.value, scope).text});
            }
        }
        out_.metadata.push_back(std::move(list));
        return static_cast<std::uint32_t>(out_.metadata.size() - 1);
    }

    // includeText is the record's Include, taken over when it has no
    // references (an Include may be hundreds of megabytes).
    void Include(const ItemRecord& r, const xml::Reader& reader, std::string includeText,
                 const ExpandScope& scope) {
        std::unordered_set<std::string> literalExcludes;
        std::vector<std::string> wildcardExcludes;
        std::string excludeText;
        if (reader.AttributeValue("Exclude", excludeText) && !Trim(excludeText).empty()) {
            PropertyValue exclude = ExpandName(excludeText, scope);
            ForEachPart(exclude, [&](Name& name) {
                if (name.missing) return;
                ConvertedText system = ToSystem(name.text);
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
        std::uint32_t element = ElementId(reader.Name());
        std::uint32_t metadata = Metadata(r, reader, scope);
        PropertyValue include = includeText.find("$(") == std::string::npos
                                    ? PropertyValue::Plain(std::move(includeText))
                                    : ExpandName(includeText, scope);
        includeText = std::string();
        ForEachPart(include, [&](Name& name) {
            bool outputFolder = name.outputFolder;
            ConvertedText system = ToSystem(name.text);
            if (name.missing || !system.complete) {
                // Unspellable: name.text is what the project wrote, unless
                // bytes that did not decode (U+FFFD) left no name as written.
                bool spelled = !name.missing && name.text.find("\xEF\xBF\xBD") == std::string::npos;
                Add(std::move(system.out), element, metadata, true, outputFolder,
                    spelled ? std::string_view(name.text) : std::string_view());
                return;
            }
            if (!HasWildcard(system.out)) {
                std::string path = UnescapeItemPath(system.out);
                if (!path.empty() && !excluded(path))
                    Add(std::move(path), element, metadata, false, outputFolder);
                return;
            }
            // Without a directory to list, a wildcard finds nothing.
            if (request_.nativeBase.empty()) return;
            GlobNames found = ExpandItemPathNames(request_.nativeBase, system.out, wildcardExcludes,
                                                  request_.names, request_.walkThreads);
            AddFound(found, element, metadata, outputFolder, !literalExcludes.empty(), excluded);
        });
    }

    // A wildcard's files as items; with filter, those that `excluded` holds
    // for left out. Many files keep their names where the walk's threads
    // wrote them (the store takes the threads' blocks; none is copied); a
    // few are copied into the store, which wastes no block on them.
    template <typename Excluded>
    void AddFound(GlobNames& found, std::uint32_t element, std::uint32_t metadata,
                  bool outputFolder, bool filter, const Excluded& excluded) {
        constexpr std::size_t kTakeBlocks = 4096;
        PathStore& store = Store();
        bool take = found.paths.size() >= kTakeBlocks;
        if (take) store.Absorb(std::move(found.store));
        for (std::string_view path : found.paths) {
            if (path.empty() || (filter && excluded(std::string(path)))) continue;
            EvaluatedItem item = {};
            item.path = take ? path.data() : store.Add(path.data(), path.size());
            item.length = static_cast<std::uint32_t>(path.size());
            item.metadata = metadata;
            item.element = element;
            item.outputFolderName = outputFolder;
            out_.items.push_back(item);
            if (indexed_) Index(static_cast<std::uint32_t>(out_.items.size() - 1));
        }
    }

    // Where the items' names go.
    PathStore& Store() { return request_.store != nullptr ? *request_.store : out_.names; }

    // An item, its name into the store; utf8: the name as written of an
    // unspellable one.
    void Add(std::string path, std::uint32_t element, std::uint32_t metadata, bool missing,
             bool outputFolder, std::string_view utf8 = std::string_view()) {
        PathStore& store = Store();
        std::size_t length = path.size();
        EvaluatedItem item = {};
        item.path = store.Adopt(std::move(path));
        item.length = static_cast<std::uint32_t>(length);
        item.metadata = metadata;
        item.element = element;
        item.missing = missing;
        item.outputFolderName = outputFolder;
        if (!utf8.empty()) {
            item.unspellable = true;
            out_.utf8Paths.emplace_back(store.Add(utf8.data(), utf8.size()), utf8.size());
        }
        out_.items.push_back(item);
        if (indexed_) Index(static_cast<std::uint32_t>(out_.items.size() - 1));
    }

    // The index of folded paths is made at the first Remove of a literal
    // name (a project without one never pays for it); each item's path is
    // folded once, and again only when a look-up meets its hash.
    void Index(std::uint32_t index) {
        const EvaluatedItem& item = out_.items[index];
        if (!item.missing && item.length <= kMaxMsbuildName) {
            byKey_.Insert(HashOfKey(PathKey(item.path, item.length)), index);
        }
    }

    // Takes the earlier items of the element's type that a Remove names
    // away: a literal name through the index of folded paths, a wildcard by
    // matching every item.
    void Remove(std::string_view element, const std::string& removeText, const ExpandScope& scope) {
        PropertyValue remove = ExpandName(removeText, scope);
        ForEachPart(remove, [&](Name& name) {
            if (name.missing) return;
            ConvertedText system = ToSystem(name.text);
            if (!system.complete) return;
            if (HasWildcard(system.out)) {
                for (EvaluatedItem& item : out_.items) {
                    if (!item.removed && !item.missing &&
                        SameWord(out_.elements[item.element], element) &&
                        MatchesItemPath(system.out, item.Path()))
                        item.removed = true;
                }
                return;
            }
            std::string path = UnescapeItemPath(system.out);
            if (!indexed_) {
                indexed_ = true;
                for (std::size_t i = 0; i < out_.items.size(); ++i) {
                    Index(static_cast<std::uint32_t>(i));
                }
            }
            std::string key = PathKey(path.c_str(), path.size());
            (void)byKey_.Find(HashOfKey(key), [&](std::uint32_t index) {
                EvaluatedItem& item = out_.items[index];
                if (!item.removed && SameWord(out_.elements[item.element], element) &&
                    PathKey(item.path, item.length) == key)
                    item.removed = true;
                return false;
            });
        });
    }

    // Drops the removed items, in place; the spellings of the unspellable
    // ones go with them.
    void Compact() {
        std::size_t kept = 0;
        std::size_t spelling = 0;
        std::size_t spellingsKept = 0;
        for (std::size_t i = 0; i < out_.items.size(); ++i) {
            const EvaluatedItem& item = out_.items[i];
            if (item.unspellable) {
                if (!item.removed) out_.utf8Paths[spellingsKept++] = out_.utf8Paths[spelling];
                ++spelling;
            }
            if (!item.removed) out_.items[kept++] = item;
        }
        out_.items.resize(kept);
        out_.utf8Paths.resize(spellingsKept);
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
    std::vector<std::vector<RawMetadatum>> childMetadata_;
    std::unordered_map<std::string_view, std::uint32_t> elementIds_;  // into out_.elements
    HashedIndices byKey_;  // out_.items by the hash of their folded paths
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
