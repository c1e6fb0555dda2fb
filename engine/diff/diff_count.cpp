#include "engine/diff/diff_count.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/diff/diff_lines.h"
#include "engine/diff/diff_pairs.h"
#include "engine/diff/line_diff.h"
#include "engine/kinds.h"
#include "engine/scan/line_scan.h"
#include "support/file_handle.h"
#include "support/scoped_handle.h"
#include "support/threads.h"

namespace lm {

namespace {

// One file of a pair, read whole into a buffer of its thread's.
class SideBuffer {
  public:
    // False when the file cannot be opened, read or held (4 GiB or more).
    bool Read(const char* nativePath) {
        size_ = 0;
        FileHandle file;
        if (!NativeFileTraits::IsValid(file.OpenForCount(nativePath))) return false;
        std::uint64_t size = file.Size();
        if (size > 0xFFFFFFFFu || size > static_cast<std::size_t>(-1) / 2) return false;
        if (buffer_.Size() < size || buffer_.Data() == nullptr) {
            buffer_.Release();
            if (buffer_.Allocate(static_cast<std::size_t>(size)) != 0) return false;
        }
        if (file.Read(buffer_.Data(), static_cast<std::uint32_t>(size)) != 0) return false;
        size_ = file.BytesRead();
        return true;
    }
    const char* Data() const { return buffer_.Data(); }
    std::size_t Size() const { return size_; }

  private:
    HeapBuffer buffer_;
    std::size_t size_ = 0;
};

struct DiffWork {
    DiffResult* result;
    const DiffSideFiles* oldFiles;
    const DiffSideFiles* newFiles;
    CountProgress* progress;
    LineSplit split;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> outOfMemory{false};
};

CountMode ModeOf(FileEntry& entry) {
    if (entry.mode == CountMode::kPerFile) entry.mode = CountModeOfPath(entry.path);
    return entry.mode;
}

// The lines of a file that the count shows under the flags.
std::uint64_t ShownLines(const FileEntry& entry, ScanFlags flags) {
    return entry.lines - ((flags & kExcludeComments) != 0 ? entry.comment : 0) -
           ((flags & kExcludeBlank) != 0 ? entry.blank : 0);
}

// The least split that the flags need: line feeds alone count at memory
// speed, the comment and blank classes cost a scan by the rule.
LineSplit SplitFor(ScanFlags flags, bool split) {
    if (split || (flags & kExcludeBlank) != 0) return LineSplit::kFull;
    return (flags & kExcludeComments) != 0 ? LineSplit::kComments : LineSplit::kLines;
}

void CountInto(const SideBuffer& buffer, LineSplit split, FileEntry& entry) {
    LineFigures f = CountLineFigures(buffer.Data(), buffer.Size(), ModeOf(entry), split);
    entry.bytes = static_cast<std::uint32_t>(buffer.Size());
    entry.lines = f.lines;
    entry.comment = f.comment;
    entry.blank = f.blank;
}

struct PairScratch {
    SideBuffer oldBuffer, newBuffer;
    FileLines oldLines, newLines;
    LineIds ids;
    std::vector<std::uint32_t> oldIds, newIds;
};

// The figures of one pair: its files read, counted, and compared unless
// their bytes are the same.
void ComparePair(const DiffWork& w, DiffPair& pair, PairScratch& s) {
    DiffResult& r = *w.result;
    FileEntry* oldEntry = pair.oldFile != kNoFile ? &r.oldSide.files[pair.oldFile] : nullptr;
    FileEntry* newEntry = pair.newFile != kNoFile ? &r.newSide.files[pair.newFile] : nullptr;
    bool oldRead = oldEntry != nullptr && oldEntry->status == FileStatus::kCounted &&
                   s.oldBuffer.Read(w.oldFiles->native[pair.oldFile].c_str());
    bool newRead = newEntry != nullptr && newEntry->status == FileStatus::kCounted &&
                   s.newBuffer.Read(w.newFiles->native[pair.newFile].c_str());
    if (oldEntry != nullptr && !oldRead) oldEntry->status = FileStatus::kMissing;
    if (newEntry != nullptr && !newRead) newEntry->status = FileStatus::kMissing;
    // A file that is there counts on its side as its count says.
    const LineSplit split = w.split;
    bool sameBytes = oldRead && newRead && ModeOf(*oldEntry) == ModeOf(*newEntry) &&
                     s.oldBuffer.Size() == s.newBuffer.Size() &&
                     std::memcmp(s.oldBuffer.Data(), s.newBuffer.Data(), s.oldBuffer.Size()) == 0;
    if (oldRead) CountInto(s.oldBuffer, split, *oldEntry);
    if (newRead) {
        if (sameBytes) {
            FileEntry counted = *oldEntry;  // the same bytes under the same rule
            newEntry->bytes = counted.bytes;
            newEntry->lines = counted.lines;
            newEntry->comment = counted.comment;
            newEntry->blank = counted.blank;
        } else {
            CountInto(s.newBuffer, split, *newEntry);
        }
    }
    if ((oldEntry != nullptr && !oldRead) || (newEntry != nullptr && !newRead)) {
        pair.status = DiffStatus::kMissing;
        return;
    }
    if (oldEntry == nullptr) {
        pair.status = DiffStatus::kAdded;
        pair.added = ShownLines(*newEntry, r.flags);
        return;
    }
    if (newEntry == nullptr) {
        pair.status = DiffStatus::kDeleted;
        pair.deleted = ShownLines(*oldEntry, r.flags);
        return;
    }
    if (sameBytes) {
        pair.status = DiffStatus::kSame;
        pair.unchanged = ShownLines(*oldEntry, r.flags);
        return;
    }
    LineRules rules;
    rules.dropComments = (r.flags & kExcludeComments) != 0;
    rules.dropBlank = (r.flags & kExcludeBlank) != 0;
    rules.ignoreBlanks = r.ignoreBlanks;
    rules.mode = oldEntry->mode;
    ReadFileLines(s.oldBuffer.Data(), s.oldBuffer.Size(), rules, s.oldLines);
    rules.mode = newEntry->mode;
    ReadFileLines(s.newBuffer.Data(), s.newBuffer.Size(), rules, s.newLines);
    s.ids.Clear();
    s.oldIds.clear();
    s.newIds.clear();
    s.ids.Add(s.oldLines, s.oldIds);
    s.ids.Add(s.newLines, s.newIds);
    LineDiffFigures f =
        DiffLineIds(s.oldIds.data(), s.oldIds.size(), s.newIds.data(), s.newIds.size());
    s.ids.Clear();
    pair.added = f.added;
    pair.changed = f.changed;
    pair.deleted = f.deleted;
    pair.unchanged = f.unchanged;
    pair.capped = f.capped;
    pair.status = f.added + f.changed + f.deleted == 0 ? DiffStatus::kSame : DiffStatus::kChanged;
}

void ComparePairs(void* context, unsigned) {
    auto* w = static_cast<DiffWork*>(context);
    std::vector<DiffPair>& pairs = w->result->pairs;
    try {
        PairScratch scratch;
        for (;;) {
            if (w->progress != nullptr && w->progress->cancel.load(std::memory_order_relaxed))
                return;
            std::size_t i = w->next.fetch_add(1, std::memory_order_relaxed);
            if (i >= pairs.size()) return;
            ComparePair(*w, pairs[i], scratch);
            if (w->progress != nullptr) w->progress->done.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (const std::bad_alloc&) {
        w->outOfMemory.store(true);
        if (w->progress != nullptr) w->progress->cancel.store(true);
    }
}

// Lists one side and names the file each of its taking part opens by.
CountOutcome ListSide(const DiffRequest& request, const char* path, CountResult& result,
                      DiffSideFiles& side) {
    CountRequest count;
    count.path = path;
    count.flags = request.flags;
    count.allDirs = request.allDirs;
    count.split = true;
    PathResolver resolver;
    CountOutcome outcome = ListCountFiles(count, result, resolver);
    if (outcome != CountOutcome::kOk) return outcome;
    side.result = &result;
    side.singleSource = KindCategoryOf(result.kind) == kCategorySource;
    resolver.Resolve("", side.nativeDir);
    side.native.resize(result.files.size());
    for (std::size_t i = 0; i < result.files.size(); ++i) {
        const FileEntry& e = result.files[i];
        if (e.status != FileStatus::kCounted && e.status != FileStatus::kMissing) continue;
        side.files.push_back(static_cast<std::uint32_t>(i));
        // A source chosen by itself opens by the name it was given.
        if (side.singleSource) {
            side.native[i] = resolver.Chosen();
        } else {
            resolver.Resolve(e.path, side.native[i]);
        }
    }
    return CountOutcome::kOk;
}

CountOutcome Diff(const DiffRequest& request, DiffResult& result, CountProgress* progress) {
    DiffRequest sides = request;
    sides.flags &= ~kExcludeGenerated;
    result.flags = sides.flags | kScanKnownOnly;
    result.ignoreBlanks = request.ignoreBlanks;
    DiffSideFiles oldFiles, newFiles;
    CountOutcome outcome = ListSide(sides, request.oldPath, result.oldSide, oldFiles);
    if (outcome != CountOutcome::kOk) {
        result.failedSide = DiffSide::kOld;
        return outcome;
    }
    outcome = ListSide(sides, request.newPath, result.newSide, newFiles);
    if (outcome != CountOutcome::kOk) {
        result.failedSide = DiffSide::kNew;
        return outcome;
    }
    result.pairs = PairFiles(oldFiles, newFiles);
    if (progress != nullptr)
        progress->listed.store(static_cast<std::uint32_t>(result.pairs.size()));

    DiffWork work;
    work.result = &result;
    work.oldFiles = &oldFiles;
    work.newFiles = &newFiles;
    work.progress = progress;
    work.split = SplitFor(result.flags, request.split);
    unsigned threads = request.threads != 0 ? request.threads : ProcessorCount();
    if (threads > kMaxCountThreads) threads = kMaxCountThreads;
    if (threads > result.pairs.size())
        threads = result.pairs.empty() ? 1u : static_cast<unsigned>(result.pairs.size());
    RunOnThreads(threads, ComparePairs, &work);
    if (work.outOfMemory.load()) return CountOutcome::kNoMemory;
    if (progress != nullptr && progress->cancel.load()) return CountOutcome::kCancelled;

    if (GatherCountFigures(result.oldSide) != CountOutcome::kOk) return CountOutcome::kNoMemory;
    if (GatherCountFigures(result.newSide) != CountOutcome::kOk) return CountOutcome::kNoMemory;
    result.oldSide.split = result.newSide.split = work.split == LineSplit::kFull;
    DiffTotals& t = result.totals;
    for (const DiffPair& p : result.pairs) {
        ++t.files[static_cast<int>(p.status)];
        t.added += p.added;
        t.changed += p.changed;
        t.deleted += p.deleted;
        t.unchanged += p.unchanged;
    }
    return CountOutcome::kOk;
}

}  // namespace

CountOutcome RunDiff(const DiffRequest& request, DiffResult& result, CountProgress* progress) {
    try {
        return Diff(request, result, progress);
    } catch (const std::bad_alloc&) {
        return CountOutcome::kNoMemory;
    }
}

}  // namespace lm
