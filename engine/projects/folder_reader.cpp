/*
 * Walks a folder tree, keeps the files whose kind is in the source category, and adds them to the
 * listing as one project in sorted order. The walk carries two paths side by side: the native one,
 * which opens each folder, and the written one with "\", which ends up in the listing.
 * ReadFolderFiles touches the listing only after the top folder could be listed.
 */
#include "engine/projects/folder_reader.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/kinds.h"
#include "engine/projects/msbuild_glob.h"
#include "support/dir_identity.h"
#include "support/dir_list.h"
#include "support/path.h"

namespace lm {
namespace {

bool IsSkipped(const std::string& name) {
    for (const char* skipped : kSkippedFolders) {
        if (SamePathAsWindows(name, skipped)) return true;
    }
    return false;
}

bool IsSourceKind(const std::string& name) {
    FileKind kind;
    kind.ClassifyFile(name.c_str());
    return KindCategoryOf(kind.Code()) == kCategorySource;
}

std::string JoinNative(const std::string& dir, const std::string& name) {
    std::string out = dir;
    if (!out.empty() && !EndsInSeparator(out.c_str()) && out.back() != '/')
        out += NativeSeparator();
    return out + name;
}

class FolderWalk {
  public:
    FolderWalk(bool allFolders, std::vector<std::string>& found)
        : allFolders_(allFolders), found_(found) {}

    // Lists nativeDir, whose path as listed is `written` (empty, or ending
    // in "\"). False when it cannot be listed.
    bool From(const std::string& nativeDir, const std::string& written) {
        DirIdentity id;
        // A folder already visited is a success with nothing more to add, which is what ends a
        // loop of links. One whose identity cannot be had is listed all the same, without that
        // guard.
        if (IdentifyDirectory(nativeDir, &id) && !visited_.insert(id).second) return true;
        std::vector<DirEntry> entries;
        if (ListDirectory(nativeDir, entries) != ListOutcome::kListed) return false;
        for (const DirEntry& e : entries) {
            if (e.directory) {
                // Tested on entries at every depth but not on the folder the walk starts from, so
                // a chosen folder named "bin" is still read.
                if (!allFolders_ && IsSkipped(e.name)) continue;
                // A folder that cannot be listed holds nothing to count.
                (void)From(JoinNative(nativeDir, e.name), written + e.name + '\\');
            } else if (IsSourceKind(e.name)) {
                found_.push_back(written + e.name);
            }
        }
        return true;
    }

  private:
    bool allFolders_;
    std::vector<std::string>& found_;
    std::set<DirIdentity> visited_;
};

}  // namespace

ReadOutcome ReadFolderFiles(Listing& listing, const std::string& nativeDir, bool allFolders) {
    std::vector<std::string> found;
    if (!FolderWalk(allFolders, found).From(nativeDir, "")) return ReadOutcome::kCannotOpen;
    std::stable_sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
        return ComparePathsAsWindows(a, b) < 0;
    });
    listing.BeginProject(kNoProject, "", CountMode::kPerFile);
    for (const std::string& path : found) {
        if (!listing.AddFile(path.c_str())) return ReadOutcome::kNoMemory;
    }
    return ReadOutcome::kOk;
}

}  // namespace lm
