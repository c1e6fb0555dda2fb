/*
 * Takes the chosen path to its totals. The path becomes a list of names, either the source itself
 * or what ReadProjectFiles appends; then the current directory moves to the path's own, and each
 * name that passes the exclusions is read whole into one reused buffer and counted. A file that
 * fails goes to the missing list and the count carries on.
 */
#include "engine/count_job.h"

#include "engine/count_dir.h"
#include "engine/exclusions.h"
#include "engine/line_scan.h"
#include "support/current_dir.h"
#include "support/file_handle.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {

CountJob::CountJob() {
    missing_.Assign(kEmptyText);
}

CountJob::~CountJob() {
    FreeFiles();
    missing_.Release();
}

int CountJob::RunCount(const char* path, KindCode code) {
    if (path == nullptr || path[0] == '\0') return 2;
    switch (KindCategoryOf(code)) {
        case kCategorySource: {
            char name[kPathBufferSize];
            if (TextLength(path) > kMaxPathLength) return 1;
            FileNameOf(name, path);
            if (AppendFile(name) != 0) return 1;
            break;
        }
        case kCategoryUndefined:
            return 1;
        default:
            if (ReadProjectFiles(*this, path, ProjectFormatOf(code)) != 0) return 1;
            break;
    }

    char dir[kPathBufferSize + 1];
    // Moves only after the project is read, since a relative path would no longer resolve; the
    // listed names, and a source's bare name, open from here.
    if (CountDirectoryOf(dir, path) == 0) SetCurrentDir(dir);

    std::int64_t lineSum = 0;
    std::int64_t byteSum = 0;
    for (FileNode* node = files_.First(); node != nullptr; node = node->next) {
        if (AdmitFile(node->path) != 0) continue;
        // Zeroed per file because CountLines can return 0 without writing them, for a mode past
        // kCountApostrophe.
        std::int64_t lines = 0;
        std::uint32_t bytes = 0;
        if (CountLines(node->path, &lines, &bytes, code) != 0) {
            AddMissingFile(node->path);
            continue;
        }
        lineSum += lines;
        byteSum += bytes;
    }
    totalLines_ = lineSum;
    totalBytes_ = byteSum;
    return 0;
}

int CountJob::AdmitFile(const char* path) {
    if ((ExclusionClassOf(path) & scanFlags_) != 0) return 1;
    // Raised before the file is opened, so missing files are included.
    ++fileCount_;
    return 0;
}

int CountJob::CountLines(const char* path, std::int64_t* lines, std::uint32_t* bytes,
                         KindCode code) {
    FileHandle file;
    if (!NativeFileTraits::IsValid(file.OpenRead(path))) return -1;
    // A file of 4 GiB or more cannot be held; its size never wraps.
    std::uint64_t size = file.Size();
    // Where size_t has 32 bits, the second test lowers the limit to 0x7FFFFFFF bytes, so a 2 GiB
    // file is refused.
    if (size > 0xFFFFFFFFu || size > static_cast<std::size_t>(-1) / 2) return -1;
    if (readBuffer_.Size() < size || readBuffer_.Data() == nullptr) {
        readBuffer_.Release();
        if (readBuffer_.Allocate(static_cast<std::size_t>(size)) != 0) return -1;
    }
    if (file.Read(readBuffer_.Data(), static_cast<std::uint32_t>(size)) != 0) return -1;
    // A file that shrank while read counts what was delivered, nothing more.
    std::uint32_t got = file.BytesRead();
    file.Close();

    std::uint8_t mode = CountModeOf(code);
    if (mode > kCountApostrophe) return 0;
    *lines = CountTextLines(readBuffer_.Data(), got, mode, (scanFlags_ & EXCLUDE_COMMENTS) != 0);
    *bytes = got;
    return 0;
}

void CountJob::AddMissingFile(const char* path) {
    if (missing_.Text() == nullptr && missing_.Assign(kEmptyText) != 0) return;
    std::size_t before = missing_.Length();
    // For a.c then b.c the text becomes "\r\na.c\r\nb.c\r\n"; a failed append is cut back to the
    // length before.
    bool ok = (before != 0 || missing_.Append("\r\n") == 0) && missing_.Append(path) == 0 &&
              missing_.Append("\r\n") == 0;
    if (!ok) missing_.Truncate(before);
}

const char* CountJob::MissingText() const {
    return missing_.Text() != nullptr ? missing_.Text() : kEmptyText;
}

}  // namespace lm
