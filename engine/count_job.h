// One count: the flags, the list of files, the totals and the list of files
// that could not be counted.
#pragma once

#include <cstdint>

#include "engine/file_list.h"
#include "engine/kinds.h"
#include "engine/scan_flags.h"
#include "support/owned_text.h"
#include "support/scoped_handle.h"

namespace lm {

class CountJob {
  public:
    CountJob();
    virtual ~CountJob();
    CountJob(const CountJob&) = delete;
    CountJob& operator=(const CountJob&) = delete;

    // Stores flags with SCAN_KNOWN_ONLY added.
    void SetScanFlags(ScanFlags flags) { scanFlags_ = flags | SCAN_KNOWN_ONLY; }
    ScanFlags GetScanFlags() const { return scanFlags_; }

    // Counts the chosen file (at most 259 bytes) of kind `code`: 0 on success,
    // 1 on failure, 2 when path is absent or empty. Once per job. Makes the
    // chosen file's directory the current directory and leaves it so.
    int RunCount(const char* path, KindCode code);

    // 0 when the file is admitted (FileCount raised), 1 when excluded.
    int AdmitFile(const char* path);

    // Counts one file under the CountMode of `code`: 0 with both outputs
    // written, -1 when the file cannot be opened, read or held.
    int CountLines(const char* path, std::int64_t* lines, std::uint32_t* bytes, KindCode code);

    // Adds one entry to the missing list: "\r\n" before the first entry and
    // after every entry. An entry is added whole or, without memory, not at all.
    void AddMissingFile(const char* path);

    // The missing list; the empty text when it holds no entry.
    const char* MissingText() const;

    std::int64_t TotalLines() const { return totalLines_; }
    std::int64_t TotalBytes() const { return totalBytes_; }
    std::int32_t FileCount() const { return fileCount_; }

    // The readers append through these.
    int AppendFile(const char* path) { return files_.AppendFile(path); }
    FileList& Files() { return files_; }
    void FreeFiles() { files_.FreeFiles(); }

  private:
    ScanFlags scanFlags_ = 0;
    std::int64_t totalLines_ = 0;
    std::int64_t totalBytes_ = 0;
    std::int32_t fileCount_ = 0;
    FileList files_;
    OwnedText missing_;
    HeapBuffer readBuffer_;  // reused from file to file, grown to the largest
};

// Appends to the job's file list the files that the project or workspace at
// path names, read in `format`. 0 on success; non-zero on failure.
int ReadProjectFiles(CountJob& job, const char* path, std::uint16_t format);

}  // namespace lm
