// What one count produces: the figures of the report, one record per listed
// file in the order the project names them, the files and projects that could
// not be opened, and one record per project of a workspace, solution or group.
// Every output (the report, the results window, the CLI's text, JSON, CSV and
// TSV) is formatted from this.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/kinds.h"
#include "engine/scan_flags.h"

namespace lm {

enum class [[nodiscard]] CountOutcome : std::uint8_t{
    kOk,
    kEmptyName,    // no name was given
    kNameTooLong,  // longer than 259 bytes
    kUnknownKind,  // an extension that no reader takes
    kCannotOpen,   // the chosen project or workspace cannot be read
    kNoMemory,
    kCancelled,      // stopped before the last file
    kNoDescriptors,  // no descriptor or handle came free to open a listed file
    kReadError,      // a listed file failed to open or read otherwise (a disk's error)
};

enum class FileStatus : std::uint8_t {
    kCounted,
    kMissing,  // absent, no file, no permission, held by another program, or a name too long
    kExcludedResource,  // left out by kExcludeResource
    kExcludedHeader,    // left out by kExcludeHeader
    kExcludedDef,       // left out by kExcludeDef
    kOtherKind,         // a kind that is never counted (.txt, .ico, ...)
    kBuildOutput,       // written by the project's build, not there to count
};

// A short English word for the status, for JSON, CSV and TSV.
const char* FileStatusName(FileStatus status);

enum class ProjectStatus : std::uint8_t {
    kRead,
    kMissing,     // could not be opened or read
    kNotCounted,  // a project of another language (.csproj, ...)
};

const char* ProjectStatusName(ProjectStatus status);

constexpr std::uint32_t kNoProject = 0xFFFFFFFFu;

// 64 bytes a file beside its name (56 in the 32-bit build): lists of
// 300 000 files stay near 19 MB. The 64-bit figures come first, so that no
// padding comes between them.
struct FileEntry {
    std::uint64_t bytes;    // as read
    std::uint64_t lines;    // line feeds + 1
    std::uint64_t comment;  // comment lines by the rule (when the count split them)
    std::uint64_t blank;    // blank lines by the rule (when the count split them)
    // Lines a tool wrote (when the count looked for them): all of a
    // generated file's, or a designer header's lines of code.
    std::uint64_t generated;
    const char* path;       // as the project names it, joined to its project's directory
    std::uint32_t length;   // of path
    std::uint32_t project;  // index into CountResult::projects, or kNoProject
    FileStatus status;
    CountMode mode;  // the rule the file is counted under
    // The project's build writes the file: when it cannot be opened, it
    // is a build output rather than missing.
    bool builtByProject;

    // The split, each line in one class. A generated file's comment and
    // blank lines are generated; a header's stay comment and blank lines.
    std::uint64_t Comment() const { return generated == lines ? 0 : comment; }
    std::uint64_t Blank() const { return generated == lines ? 0 : blank; }
    std::uint64_t Code() const { return lines - generated - Comment() - Blank(); }
};
static_assert(sizeof(FileEntry) <= 48 + 2 * sizeof(void*),
              "a listed file's record stays within 64 bytes");

struct ProjectEntry {
    std::string path;  // as the workspace, solution or group names it
    // When the system code page cannot spell the name: as it was written
    // (UTF-8), for the UTF-8 outputs; empty otherwise.
    std::string utf8Path;
    KindCode kind = 0;
    ProjectStatus status = ProjectStatus::kRead;
    std::uint32_t files = 0;  // admitted files, missing ones included
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;  // as the report counts them
    // Not 0: the project is no XML document (no root element, or one that the
    // text ends inside), its text ending on this line.
    std::uint32_t notXmlLine = 0;
    // The configuration an MSBuild project was evaluated in ("Debug|Win32");
    // empty for other kinds.
    std::string configuration;
};

// The names of the listed files, packed into blocks that never move, so a
// FileEntry can point into them while the list grows.
class PathStore {
  public:
    // A copy of text[0, length) and a NUL; throws std::bad_alloc.
    const char* Add(const char* text, std::size_t length);
    // text with its NUL: a text longer than a block is kept as it is (a
    // name of hundreds of megabytes is not copied again), a shorter one
    // copied. Throws std::bad_alloc.
    const char* Adopt(std::string&& text);

    // Keeps a block of names filled elsewhere (on another thread) for as
    // long as the store; throws std::bad_alloc.
    void Adopt(std::unique_ptr<char[]> block) { blocks_.push_back(std::move(block)); }

    // Keeps every name of other for as long as this store (other holds none
    // after); throws std::bad_alloc (nothing is taken then).
    void Absorb(PathStore&& other);

  private:
    static constexpr std::size_t kBlockSize = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::deque<std::string> adopted_;
    char* free_ = nullptr;
    std::size_t left_ = 0;
};

// A listed name that the system code page cannot spell, as the project
// wrote it (UTF-8, in CountResult::names): the UTF-8 outputs show it where
// the code-page ones can only show "?".
struct Utf8Spelling {
    std::size_t index;  // of the file in files, or of the name in missing
    std::string_view text;
};

// The first of spellings (sorted by index) for index or a later one.
inline std::vector<Utf8Spelling>::const_iterator FirstUtf8SpellingFrom(
    const std::vector<Utf8Spelling>& spellings, std::size_t index) {
    return std::lower_bound(
        spellings.begin(), spellings.end(), index,
        [](const Utf8Spelling& s, std::size_t wanted) { return s.index < wanted; });
}

// The spelling for index in spellings (sorted by index), or an empty view.
inline std::string_view Utf8SpellingOf(const std::vector<Utf8Spelling>& spellings,
                                       std::size_t index) {
    auto it = FirstUtf8SpellingFrom(spellings, index);
    return it != spellings.end() && it->index == index ? it->text : std::string_view();
}

struct CountResult {
    std::string chosenName;  // the chosen file's name without its directory
    std::string kindName;
    KindCode kind = 0;
    ScanFlags flags = 0;  // kScanKnownOnly included

    // The report's figures.
    std::int32_t fileCount = 0;  // admitted files, missing ones included
    std::int64_t totalBytes = 0;
    std::int64_t totalLines = 0;  // less what the flags leave out

    // The split of every counted line (when the count made it): the sums of
    // the files' Comment(), Blank() and generated; code is the rest.
    bool split = false;
    std::uint64_t lines = 0;
    std::uint64_t comment = 0;
    std::uint64_t blank = 0;
    std::uint64_t generated = 0;

    std::uint64_t Code() const { return lines - comment - blank - generated; }

    // Deques: appending never moves an entry, and costs no doubling copy.
    std::deque<FileEntry> files;
    std::vector<std::string> missing;       // projects first, then files, in reading order
    std::vector<std::string> buildOutputs;  // files of status kBuildOutput, in reading order
    std::vector<ProjectEntry> projects;
    PathStore names;
    // Only the names that the system code page cannot spell, in list order:
    // a list without them costs nothing more.
    std::vector<Utf8Spelling> utf8Files;    // index into files
    std::vector<Utf8Spelling> utf8Missing;  // index into missing

    // With kNoDescriptors and kReadError: the file, as listed, and the
    // system's reason (system code page).
    std::string failedFile;
    std::string systemReason;

    // With kCannotOpen, not 0 when the chosen project is no XML document: the
    // line its text ends on.
    std::uint32_t notXmlLine = 0;
    // The missing projects that are no XML document: index in missing, and
    // the line each text ends on.
    std::vector<std::pair<std::size_t, std::uint32_t>> missingNotXml;
};

}  // namespace lm
