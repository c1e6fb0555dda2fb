#include "engine/diff/diff_count.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/diff/diff_pairs.h"
#include "engine/diff/line_diff.h"
#include "engine/diff/line_hash.h"
#include "engine/diff/line_stream.h"
#include "engine/file_count.h"
#include "engine/file_ring.h"
#include "engine/kinds.h"
#include "engine/scan/line_counter.h"
#include "engine/scan/line_scan.h"
#include "engine/whole_file_ring.h"
#include "support/system_error.h"
#include "support/threads.h"

namespace lm {

namespace {

// One file of a pair as it is read through the count's reader: its figures
// from the count's line counter, and the ids of its lines for the line diff
// when there is one, hashed as the pieces come (line_stream.h), so that a
// pair of files costs their lines' ids, never their texts. A file of one
// piece is held in the reader's piece instead, its lines hashed only when
// the other file's bytes differ: most files of two versions are the same.
class SideLines final : public PieceSink {
  public:
    // lines null: the figures alone.
    void Start(FileCounter& counter, CountMode mode, LineSplit split, const LineRules* lines,
               LineHashTable& table, std::vector<std::uint32_t>& ids) {
        counter_ = &counter;
        mode_ = mode;
        split_ = split;
        lines_ = lines != nullptr;
        if (lines_) rules_ = *lines;
        table_ = &table;
        ids_ = &ids;
        held_ = nullptr;
        heldSize_ = 0;
    }
    bool Take(const char* data, std::size_t size, bool first, bool last) override {
        counter_->Take(data, size, first, last, mode_, split_, GeneratedTest::kNone, &figures_);
        if (!lines_) return true;
        if (first && last) {
            held_ = data;
            heldSize_ = size;
            return true;
        }
        try {
            if (first) stream_.Start(rules_, *table_, *ids_);
            if (last) {
                stream_.Finish(data, size);
            } else {
                stream_.Feed(data, size);
            }
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    const LineFigures& Figures() const { return figures_; }
    // The whole file when it came in one piece (null otherwise), valid
    // until its reader reads again.
    const char* Held() const { return held_; }
    std::size_t HeldSize() const { return heldSize_; }
    // The ids of a held file's lines, as the stream would have given them.
    // Throws std::bad_alloc.
    void HashHeld() {
        if (held_ == nullptr) return;
        stream_.Start(rules_, *table_, *ids_);
        stream_.Finish(held_, heldSize_);
        held_ = nullptr;
    }

  private:
    FileCounter* counter_ = nullptr;
    CountMode mode_ = CountMode::kCStyle;
    LineSplit split_ = LineSplit::kLines;
    bool lines_ = false;
    LineRules rules_;
    LineHashTable* table_ = nullptr;
    std::vector<std::uint32_t>* ids_ = nullptr;
    const char* held_ = nullptr;
    std::size_t heldSize_ = 0;
    LineFigures figures_;
    LineStream stream_;
};
static_assert(kPieceBytes % 2 == 0 && kPieceBytes >= 4, "pieces as LineStream takes them");

// A fault that ends the diff, as one thread met it.
struct DiffFault {
    CountOutcome outcome = CountOutcome::kOk;
    std::size_t pair = 0;  // the index of the pair it met it on
    DiffSide side = DiffSide::kNone;
    std::uint32_t systemError = 0;
};

// One side as its files are read: its listing, the names they open by, and
// the resolver that finds a name in the disk's letter case.
struct DiffSideRead {
    CountResult* result;
    const DiffSideFiles* files;
    const PathResolver* resolver;
};

struct DiffWork {
    DiffResult* result;
    DiffSideRead oldSide;
    DiffSideRead newSide;
    CountProgress* progress;
    LineSplit split;
    bool rings = false;  // short files read on each thread's ring (whole_file_ring.h)
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    DescriptorWatch descriptors;
    DiffFault faults[kMaxCountThreads];
};
static_assert(DescriptorWatch::kThreads >= kMaxCountThreads, "a slot for every thread");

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

// What one thread keeps from pair to pair: a reader for each side, so that
// each keeps its side's directory open, its ring, and the line diff's tables.
struct PairScratch {
    FileCounter oldCounter, newCounter;
    WholeFileRing ring;
    SideLines oldSide, newSide;
    LineHashTable table;
    std::vector<std::uint32_t> oldIds, newIds;

    // Empties the tables for the next pair; what one large pair took is
    // given back.
    void Clear() {
        table.Clear();
        for (std::vector<std::uint32_t>* ids : {&oldIds, &newIds}) {
            if (ids->capacity() > kKeptIds) {
                std::vector<std::uint32_t>().swap(*ids);
            } else {
                ids->clear();
            }
        }
    }
    static constexpr std::size_t kKeptIds = std::size_t{1} << 20;
};

// Reads one side's file of a pair into its entry, and its lines into ids
// under rules (null: none), as the count reads it: found in another letter
// case where the disk spells it so, and missing only when it is not there
// for the count. kCounted, kMissing, or the fault that ends the diff (with
// *systemError). ring: the file as the thread's ring read it, whole in the
// counter's piece when ring->read (else it is read here).
FileCountOutcome ReadSide(DiffWork& w, const DiffSideRead& side, std::uint32_t file,
                          unsigned worker, FileCounter& counter, SideLines& text, LineRules* rules,
                          LineHashTable& table, std::vector<std::uint32_t>& ids,
                          const WholeRead& ring, std::uint32_t* systemError) {
    FileEntry& entry = side.result->files[file];
    if (entry.status != FileStatus::kCounted) return FileCountOutcome::kMissing;
    const std::string& native = side.files->native[file];
    if (rules != nullptr) rules->mode = ModeOf(entry);
    std::size_t idsBefore = ids.size();
    text.Start(counter, ModeOf(entry), w.split, rules, table, ids);
    std::uint64_t bytes = 0;
    FileCountOutcome read;
    if (ring.read) {
        // As the reader gives a file shorter than its piece: one piece.
        bytes = ring.got;
        read = text.Take(ring.buffer, ring.got, true, true) ? FileCountOutcome::kCounted
                                                            : FileCountOutcome::kNoMemory;
    } else {
        read = counter.Read(native.c_str(), w.descriptors, worker, text, &bytes);
    }
    if (read == FileCountOutcome::kMissing) {
        std::string found;
        try {
            if (side.resolver->FindIgnoringCase(native, found)) {
                ids.resize(idsBefore);
                text.Start(counter, entry.mode, w.split, rules, table, ids);
                read = counter.Read(found.c_str(), w.descriptors, worker, text, &bytes);
            }
        } catch (const std::bad_alloc&) {
            read = FileCountOutcome::kNoMemory;
        }
    }
    *systemError = counter.SystemError();
    if (read == FileCountOutcome::kMissing) entry.status = FileStatus::kMissing;
    if (read != FileCountOutcome::kCounted) return read;
    const LineFigures& f = text.Figures();
    entry.bytes = bytes;
    entry.lines = f.lines;
    entry.comment = f.comment;
    entry.blank = f.blank;
    return read;
}

// Ends the diff on worker's fault: every thread stops at its next pair.
void Fail(DiffWork& w, unsigned worker, FileCountOutcome read, std::size_t pair, DiffSide side,
          std::uint32_t systemError) {
    CountOutcome outcome = read == FileCountOutcome::kNoMemory        ? CountOutcome::kNoMemory
                           : read == FileCountOutcome::kNoDescriptors ? CountOutcome::kNoDescriptors
                                                                      : CountOutcome::kReadError;
    w.faults[worker] = DiffFault{outcome, pair, side, systemError};
    w.stop.store(true);
}

// The figures of one pair: its files read and counted, and their lines
// compared. False when a fault ends the diff.
bool ComparePair(DiffWork& w, std::size_t index, unsigned worker, PairScratch& s) {
    DiffResult& r = *w.result;
    DiffPair& pair = r.pairs[index];
    FileEntry* oldEntry = pair.oldFile != kNoFile ? &r.oldSide.files[pair.oldFile] : nullptr;
    FileEntry* newEntry = pair.newFile != kNoFile ? &r.newSide.files[pair.newFile] : nullptr;
    // Lines are read only when both sides may be there to compare.
    bool both = oldEntry != nullptr && newEntry != nullptr &&
                oldEntry->status == FileStatus::kCounted &&
                newEntry->status == FileStatus::kCounted;
    LineRules rules;
    rules.dropComments = (r.flags & kExcludeComments) != 0;
    rules.dropBlank = (r.flags & kExcludeBlank) != 0;
    rules.ignoreBlanks = r.ignoreBlanks;
    s.Clear();
    // Both files at once on the ring, where there is one; what it leaves
    // is read on this thread.
    WholeRead ahead[2];
    if (w.rings) {
        struct {
            FileEntry* entry;
            const DiffSideRead& side;
            std::uint32_t file;
            FileCounter& counter;
        } const kSides[2] = {{oldEntry, w.oldSide, pair.oldFile, s.oldCounter},
                             {newEntry, w.newSide, pair.newFile, s.newCounter}};
        for (int i = 0; i < 2; ++i) {
            if (kSides[i].entry == nullptr || kSides[i].entry->status != FileStatus::kCounted)
                continue;
            ahead[i].nativePath = kSides[i].side.files->native[kSides[i].file].c_str();
            ahead[i].buffer = kSides[i].counter.Piece();
            ahead[i].size = std::min(kRingPieceBytes, kSides[i].counter.PieceBytes());
        }
        static_assert(kWholeReadsAtOnce >= 2, "a pair's two files at once");
        s.ring.Read(ahead, 2);
    }
    std::uint32_t error = 0;
    bool oldRead = false;
    if (oldEntry != nullptr) {
        FileCountOutcome read =
            ReadSide(w, w.oldSide, pair.oldFile, worker, s.oldCounter, s.oldSide,
                     both ? &rules : nullptr, s.table, s.oldIds, ahead[0], &error);
        if (read != FileCountOutcome::kCounted && read != FileCountOutcome::kMissing) {
            Fail(w, worker, read, index, DiffSide::kOld, error);
            return false;
        }
        oldRead = read == FileCountOutcome::kCounted;
    }
    bool newRead = false;
    if (newEntry != nullptr) {
        FileCountOutcome read =
            ReadSide(w, w.newSide, pair.newFile, worker, s.newCounter, s.newSide,
                     both && oldRead ? &rules : nullptr, s.table, s.newIds, ahead[1], &error);
        if (read != FileCountOutcome::kCounted && read != FileCountOutcome::kMissing) {
            Fail(w, worker, read, index, DiffSide::kNew, error);
            return false;
        }
        newRead = read == FileCountOutcome::kCounted;
    }
    if ((oldEntry != nullptr && !oldRead) || (newEntry != nullptr && !newRead)) {
        pair.status = DiffStatus::kMissing;
        return true;
    }
    if (oldEntry == nullptr) {
        pair.status = DiffStatus::kAdded;
        pair.added = ShownLines(*newEntry, r.flags);
        return true;
    }
    if (newEntry == nullptr) {
        pair.status = DiffStatus::kDeleted;
        pair.deleted = ShownLines(*oldEntry, r.flags);
        return true;
    }
    // The same bytes under the same rule are the same lines.
    if (s.oldSide.Held() != nullptr && s.newSide.Held() != nullptr &&
        oldEntry->mode == newEntry->mode && s.oldSide.HeldSize() == s.newSide.HeldSize() &&
        std::memcmp(s.oldSide.Held(), s.newSide.Held(), s.oldSide.HeldSize()) == 0) {
        pair.status = DiffStatus::kSame;
        pair.unchanged = ShownLines(*oldEntry, r.flags);
        return true;
    }
    s.oldSide.HashHeld();
    s.newSide.HashHeld();
    // The same lines need no search.
    if (s.oldIds == s.newIds) {
        pair.status = DiffStatus::kSame;
        pair.unchanged = s.oldIds.size();
        return true;
    }
    LineDiffFigures f =
        DiffLineIds(s.oldIds.data(), s.oldIds.size(), s.newIds.data(), s.newIds.size());
    pair.added = f.added;
    pair.changed = f.changed;
    pair.deleted = f.deleted;
    pair.unchanged = f.unchanged;
    pair.capped = f.capped;
    pair.status = f.added + f.changed + f.deleted == 0 ? DiffStatus::kSame : DiffStatus::kChanged;
    return true;
}

void ComparePairs(void* context, unsigned worker) {
    auto* w = static_cast<DiffWork*>(context);
    std::vector<DiffPair>& pairs = w->result->pairs;
    std::size_t i = 0;
    try {
        PairScratch scratch;
        for (;;) {
            if (w->stop.load(std::memory_order_relaxed)) return;
            if (w->progress != nullptr && w->progress->cancel.load(std::memory_order_relaxed))
                return;
            i = w->next.fetch_add(1, std::memory_order_relaxed);
            if (i >= pairs.size()) return;
            if (!ComparePair(*w, i, worker, scratch)) return;
            if (w->progress != nullptr) w->progress->done.fetch_add(1, std::memory_order_relaxed);
        }
    } catch (const std::bad_alloc&) {
        Fail(*w, worker, FileCountOutcome::kNoMemory, i, DiffSide::kNone, 0);
    }
}

// Lists one side and names the file each of its taking part opens by.
CountOutcome ListSide(const DiffRequest& request, const char* path, CountResult& result,
                      DiffSideFiles& side, PathResolver& resolver) {
    CountRequest count;
    count.path = path;
    count.flags = request.flags;
    count.allDirs = request.allDirs;
    count.split = true;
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
    PathResolver oldResolver, newResolver;
    CountOutcome outcome = ListSide(sides, request.oldPath, result.oldSide, oldFiles, oldResolver);
    if (outcome != CountOutcome::kOk) {
        result.failedSide = DiffSide::kOld;
        return outcome;
    }
    outcome = ListSide(sides, request.newPath, result.newSide, newFiles, newResolver);
    if (outcome != CountOutcome::kOk) {
        result.failedSide = DiffSide::kNew;
        return outcome;
    }
    result.pairs = PairFiles(oldFiles, newFiles);
    if (progress != nullptr)
        progress->listed.store(static_cast<std::uint32_t>(result.pairs.size()));

    DiffWork work;
    work.result = &result;
    work.oldSide = DiffSideRead{&result.oldSide, &oldFiles, &oldResolver};
    work.newSide = DiffSideRead{&result.newSide, &newFiles, &newResolver};
    work.progress = progress;
    work.split = SplitFor(result.flags, request.split);
    work.rings = RingsWanted();
    unsigned threads = request.threads != 0 ? request.threads : ProcessorCount();
    if (threads > kMaxCountThreads) threads = kMaxCountThreads;
    if (threads > result.pairs.size())
        threads = result.pairs.empty() ? 1u : static_cast<unsigned>(result.pairs.size());
    RunOnThreads(threads, ComparePairs, &work);
    // Of the faults met, the one on the earliest pair: a shortage of memory
    // first, which leaves no room to tell more.
    const DiffFault* fault = nullptr;
    for (const DiffFault& f : work.faults) {
        if (f.outcome == CountOutcome::kOk) continue;
        bool memory = f.outcome == CountOutcome::kNoMemory;
        bool memoryBefore = fault != nullptr && fault->outcome == CountOutcome::kNoMemory;
        if (fault == nullptr || memory > memoryBefore ||
            (memory == memoryBefore && f.pair < fault->pair))
            fault = &f;
    }
    if (fault != nullptr) {
        if (fault->outcome != CountOutcome::kNoMemory) {
            const DiffPair& p = result.pairs[fault->pair];
            bool old = fault->side == DiffSide::kOld;
            CountResult& side = old ? result.oldSide : result.newSide;
            const FileEntry& entry = side.files[old ? p.oldFile : p.newFile];
            result.failedSide = fault->side;
            side.failedFile.assign(entry.path, entry.length);
            side.systemReason = SystemErrorText(fault->systemError);
        }
        return fault->outcome;
    }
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
