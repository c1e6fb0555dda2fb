// File kinds: one row per extension says everything the program knows about
// it (its name, how it is read and counted, which option leaves it out,
// whether the file chooser and the usage text offer it). Every lookup of a
// kind reads these rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scan/count_mode.h"
#include "engine/scan_flags.h"

namespace lm {

// Byte 0: CountMode; byte 1: ProjectFormat; byte 2: KindCategory; byte 3: 0.
// The numbers are stored by callers and printed as the command line's JSON
// "kind_code", so a kind's code never changes once it is out.
using KindCode = std::uint32_t;

// Stored in the kind code's second byte.
enum class ProjectFormat : std::uint16_t {
    kNone = 0,
    kDsp = 1,
    kDsw = 2,
    kVbp = 3,
    kVcproj = 4,
    kUndefined = 5,  // in the undefined kind's code
    kSln = 6,
    kSlnx = 7,
    kVcxproj = 8,
    kVcxitems = 9,
    kVbproj = 10,
    kVbg = 11,
    kCsproj = 12,
    kShproj = 13,
    kProjitems = 14,
    kFolder = 15,  // a chosen folder: no extension, no row
};

enum KindCategory : std::uint8_t {
    kCategoryProject = 0,
    kCategorySource = 1,
    kCategoryUndefined = 0xFF,
};

constexpr KindCode MakeKindCode(CountMode mode, ProjectFormat format, KindCategory category) {
    return static_cast<KindCode>(mode) | static_cast<KindCode>(format) << 8 |
           static_cast<KindCode>(category) << 16;
}
constexpr CountMode CountModeOf(KindCode code) {
    return static_cast<CountMode>(code & 0xFF);
}
constexpr ProjectFormat ProjectFormatOf(KindCode code) {
    return static_cast<ProjectFormat>((code >> 8) & 0xFF);
}
constexpr KindCategory KindCategoryOf(KindCode code) {
    return static_cast<KindCategory>((code >> 16) & 0xFF);
}

// The exclusion class of a kind that a count never takes as one of its
// files (projects): it shares a bit with every set of flags.
constexpr ScanFlags kExcludedAlways = 0xFFFFFFFF;

struct KindRow {
    const char* extension;  // lower case, without the dot
    const char* name;       // shown as the report's ファイルタイプ
    KindCategory category;
    ProjectFormat format;  // ProjectFormat::kNone for a source kind
    CountMode mode;        // the rule its lines count under
    ScanFlags exclusion;   // a listed file is left out when this shares a bit with the flags
    bool offered;          // named by the file chooser and the usage text
};

// To add a kind: one row here, and for a project the reader of its format
// (engine/project_reader.cpp). Extensions match as whole texts, ASCII case
// ignored. The order is that of the file chooser's 全てのサポートファイル.
// clang-format off
inline constexpr KindRow kKindRows[] = {
    // extension, name, category, format, mode, exclusion, offered
    {"c",        "Cソースファイル",                    kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     0,                true},
    {"cpp",      "C++ソースファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     0,                true},
    {"h",        "Cヘッダファイル",                    kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeHeader,   true},
    {"hpp",      "C++ヘッダファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeHeader,   true},
    {"rc",       "リソーススクリプト",                 kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeResource, true},
    {"def",      "リンカ定義ファイル",                 kCategorySource,  ProjectFormat::kNone,     CountMode::kSemicolon,  kExcludeDef,      true},
    {"dsp",      "Visual C++プロジェクト",             kCategoryProject, ProjectFormat::kDsp,      CountMode::kCStyle,     kExcludedAlways,  true},
    {"dsw",      "Visual C++ワークスペース",           kCategoryProject, ProjectFormat::kDsw,      CountMode::kCStyle,     kExcludedAlways,  true},
    {"vcproj",   "Visual C++.NET プロジェクト",        kCategoryProject, ProjectFormat::kVcproj,   CountMode::kCStyle,     kExcludedAlways,  true},
    {"vbp",      "Visual Basicプロジェクト",           kCategoryProject, ProjectFormat::kVbp,      CountMode::kApostrophe, kExcludedAlways,  true},
    {"frm",      "VBフォームファイル",                 kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"cls",      "クラスモジュール",                   kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"bas",      "標準モジュール",                     kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"cc",       "C++ソースファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     0,                true},
    {"cxx",      "C++ソースファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     0,                true},
    {"hh",       "C++ヘッダファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeHeader,   true},
    {"hxx",      "C++ヘッダファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeHeader,   true},
    {"inl",      "C++ヘッダファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     kExcludeHeader,   true},
    {"sln",      "Visual Studio ソリューション",       kCategoryProject, ProjectFormat::kSln,      CountMode::kPerFile,    kExcludedAlways,  true},
    {"slnx",     "Visual Studio ソリューション",       kCategoryProject, ProjectFormat::kSlnx,     CountMode::kPerFile,    kExcludedAlways,  true},
    {"vcxproj",  "Visual C++ プロジェクト (MSBuild)",  kCategoryProject, ProjectFormat::kVcxproj,  CountMode::kPerFile,    kExcludedAlways,  true},
    {"vcxitems", "Visual C++ 共有項目",                kCategoryProject, ProjectFormat::kVcxitems, CountMode::kPerFile,    kExcludedAlways,  true},
    {"vbproj",   "Visual Basic .NET プロジェクト",     kCategoryProject, ProjectFormat::kVbproj,   CountMode::kPerFile,    kExcludedAlways,  true},
    {"vbg",      "Visual Basic プロジェクト グループ", kCategoryProject, ProjectFormat::kVbg,      CountMode::kPerFile,    kExcludedAlways,  true},
    {"vb",       "VB.NET ソースファイル",              kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"cs",       "C# ソースファイル",                  kCategorySource,  ProjectFormat::kNone,     CountMode::kCStyle,     0,                true},
    {"csproj",   "C# プロジェクト",                    kCategoryProject, ProjectFormat::kCsproj,   CountMode::kPerFile,    kExcludedAlways,  true},
    // Shared projects: read when chosen or named by a solution, not offered.
    {"shproj",   "共有プロジェクト",                   kCategoryProject, ProjectFormat::kShproj,   CountMode::kPerFile,    kExcludedAlways,  false},
    {"projitems", "共有プロジェクト項目",              kCategoryProject, ProjectFormat::kProjitems, CountMode::kPerFile,   kExcludedAlways,  false},
    // The other Visual Basic 6 designer files, each with its designer's header.
    {"ctl",      "ユーザーコントロール",               kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"dsr",      "デザイナ",                           kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"pag",      "プロパティページ",                   kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
    {"dob",      "ユーザードキュメント",               kCategorySource,  ProjectFormat::kNone,     CountMode::kApostrophe, 0,                true},
};
// clang-format on

constexpr std::size_t kKindCount = sizeof kKindRows / sizeof kKindRows[0];

constexpr std::size_t ConstTextLength(const char* text) {
    std::size_t n = 0;
    while (text[n] != '\0') ++n;
    return n;
}

// The index of the row of extension[0, length) (lower case, as the rows
// spell it); kKindCount when there is none. For checks made while
// compiling; an index, as gcc's UndefinedBehaviorSanitizer makes pointer
// tests non-constant.
constexpr std::size_t KindRowIndexOf(const char* extension, std::size_t length) {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        const char* e = kKindRows[i].extension;
        std::size_t n = 0;
        while (n < length && e[n] == extension[n]) ++n;
        if (n == length && e[n] == '\0') return i;
    }
    return kKindCount;
}

constexpr KindCode KindCodeOf(const KindRow& row) {
    return MakeKindCode(row.mode, row.format, row.category);
}

// A kind that no row has: its name and code.
struct KindEntry {
    const char* extension;
    const char* name;
    KindCode code;
};

// Any other extension, the empty one included.
constexpr KindEntry kUndefinedKind = {
    "", "<未定義>", MakeKindCode(CountMode::kNone, ProjectFormat::kUndefined, kCategoryUndefined)};

// A chosen folder, whatever its name: read for the files of a source kind
// under it, each counted under its own extension's rule.
constexpr KindEntry kFolderKind = {
    "", "フォルダ", MakeKindCode(CountMode::kPerFile, ProjectFormat::kFolder, kCategoryProject)};

// Looks at the extension of the chosen file and names its kind.
class FileKind {
  public:
    static constexpr int kNameSize = 64;

    FileKind() = default;
    virtual ~FileKind() = default;

    // Sets the kind code and returns the display name, held by this object.
    const char* ClassifyFile(const char* path);
    KindCode Code() const { return code_; }

  private:
    KindCode code_ = 0;
    char kindName_[kNameSize] = {};
};

// The kind code of the project kind read in `format`; the undefined kind's
// for a format of no project kind.
KindCode ProjectKindCode(ProjectFormat format);

// Writes path's extension (the text after its last dot, looked for across
// separators) to dst, which holds kPathBufferSize bytes. False, with dst
// untouched, for a path longer than a path buffer: such a path is of no kind.
bool KindExtensionOf(char* dst, const char* path);

// The rule of the row of path's own extension; CountMode::kNone for an unknown one.
CountMode CountModeOfPath(const char* path);

// The rule a file at path counts under when the chosen file is of kind
// `chosen`: the chosen kind's own, or for CountMode::kPerFile the file's.
CountMode CountModeFor(KindCode chosen, const char* path);

// The extensions of the offered kinds, of `category` or (kCategoryUndefined)
// of every category, in row order, each with its dot and one space between:
// ".c .cpp .h". Returns the text's length; writes the text and its NUL only
// when capacity exceeds that length.
[[nodiscard]] std::size_t OfferedExtensions(char* out, std::size_t capacity,
                                            KindCategory category = kCategoryUndefined);
constexpr std::size_t kExtensionListCapacity = 256;

// OfferedExtensions as a string, however long: the one list the usage text,
// the window's message and linemeasure-cli's failure reason name.
std::string OfferedExtensionList(KindCategory category = kCategoryUndefined);

}  // namespace lm
