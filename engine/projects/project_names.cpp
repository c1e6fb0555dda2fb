/*
 * Carries names from a project's text into the listing. A value is first put in the system code
 * page, and how well that went decides whether it is listed as a file, an unspellable file or a
 * missing one. Nested projects get their entry before their text is read, so that the reader can
 * refer to the entry by index.
 */
#include "engine/projects/project_names.h"

#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {

SystemName SystemNameOf(std::string_view value, TextForm form) {
    if (form == TextForm::kSystemCodePage) return SystemName{std::string(value), true};
    ConvertedText converted = Utf8ToSystem(value);
    // U+FFFD stands for bytes that were no character of the text's encoding:
    // the name as written is not known.
    bool replaced = value.find("\xEF\xBF\xBD") != std::string_view::npos;
    SystemName name{std::move(converted.out), converted.complete && !replaced};
    // Set only when the value decoded cleanly but did not convert, so a non-empty utf8 implies
    // complete is false. AddNamedFile relies on this when it tests utf8 first.
    if (!converted.complete && !replaced) name.utf8.assign(value.data(), value.size());
    return name;
}

bool AddNamedFile(Listing& listing, std::string_view value, TextForm form) {
    SystemName name = SystemNameOf(value, form);
    // A name the code page cannot spell keeps its decoded form for the
    // UTF-8 outputs; one whose bytes did not decode has no such form.
    if (!name.utf8.empty()) return listing.AddUnspellableFile(name.text.c_str(), name.utf8);
    return name.complete ? listing.AddFile(name.text.c_str())
                         : listing.AddMissingFile(name.text.c_str());
}

std::string ProjectDirOf(const std::string& projectPath) {
    std::string dir(projectPath.size() + 1, '\0');
    DirectoryOf(&dir[0], projectPath.c_str());
    // Cuts the buffer at the NUL; with the padding left in, neither comparison below could match.
    dir.resize(TextLength(dir.c_str()));
    if (dir == projectPath || dir == ".") return std::string();
    // For "\a.dsp" an empty directory part means the root. Returned empty, it would make
    // JoinListed leave the names relative.
    if (dir.empty() && !projectPath.empty() && IsSeparator(projectPath[0]))
        dir.assign(1, projectPath[0]);
    return dir;
}

std::string JoinListed(const std::string& dir, const std::string& name) {
    if (dir.empty() || IsAbsolutePath(name.c_str())) return name;
    std::string joined = dir;
    // "sub" and "a.cpp" give "sub\a.cpp"; a root "\" gets no second separator.
    if (!EndsInSeparator(joined.c_str())) joined += '\\';
    return joined + name;
}

ReadOutcome ReadNamedProject(Listing& listing, const ProjectSource& source, NestedReader readNested,
                             const SystemName& name, bool openable, ProjectFormat format) {
    const char* path = name.text.c_str();
    HeapBuffer text;
    std::size_t size = 0;
    ReadOutcome r = openable ? source.load(path, text, &size) : ReadOutcome::kCannotOpen;
    if (r == ReadOutcome::kNoMemory) return r;
    // The count before AddProject is the index that the new entry gets.
    std::uint32_t index = listing.ProjectCount();
    KindCode kind = ProjectKindCode(format);
    ProjectStatus status = r == ReadOutcome::kOk ? ProjectStatus::kRead : ProjectStatus::kMissing;
    if (!listing.AddProject(path, kind, status)) return ReadOutcome::kNoMemory;
    listing.Result().projects[index].utf8Path = name.utf8;
    if (r == ReadOutcome::kOk) {
        r = readNested(listing, text.Data(), size,
                       NestedProject{index, name.text, "", format, "", ""}, source);
        if (r == ReadOutcome::kNoMemory) return r;
    }
    // Also reached when the text loaded but readNested refused it: the entry, added as kRead, is
    // turned to kMissing.
    if (r != ReadOutcome::kOk) {
        listing.Result().projects[index].status = ProjectStatus::kMissing;
        if (!listing.AddMissingProject(path, 0, name.utf8)) return ReadOutcome::kNoMemory;
    }
    return ReadOutcome::kOk;
}

}  // namespace lm
