#include "engine/count.h"

#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/exclusions.h"
#include "engine/file_count.h"
#include "engine/file_ring.h"
#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/projects/folder_reader.h"
#include "engine/projects/project_reader.h"
#include "engine/scan/generated_code.h"
#include "engine/scan/line_scan.h"
#include "support/codepage.h"
#include "support/dir_identity.h"
#include "support/dir_list.h"
#include "support/file_exists.h"
#include "support/open_probe.h"
#include "support/path.h"
#include "support/resolve_path.h"
#include "support/system_error.h"
#include "support/text.h"
#include "support/threads.h"

namespace lm {

const char* FileStatusName(FileStatus status) {
    switch (status) {
        case FileStatus::kCounted:
            return "counted";
        case FileStatus::kMissing:
            return "missing";
        case FileStatus::kExcludedResource:
            return "excluded resource";
        case FileStatus::kExcludedHeader:
            return "excluded header";
        case FileStatus::kExcludedDef:
            return "excluded def";
        case FileStatus::kOtherKind:
            return "other kind";
        case FileStatus::kBuildOutput:
            return "build output";
    }
    return "";
}

const char* ProjectStatusName(ProjectStatus status) {
    switch (status) {
        case ProjectStatus::kRead:
            return "read";
        case ProjectStatus::kMissing:
            return "missing";
        case ProjectStatus::kNotCounted:
            return "not counted";
    }
    return "";
}

namespace {

// What the flags make of a listed file, from its extension. The extension
// is the text after the last dot, looked for across separators; one longer
// than a path is of no kind.
// The threads of a count: the request's, else one per processor, at most
// kMaxCountThreads.
unsigned CountThreads(const CountRequest& request) {
    unsigned threads = request.threads != 0 ? request.threads : ProcessorCount();
    return threads > kMaxCountThreads ? kMaxCountThreads : threads;
}

FileStatus AdmissionOf(const FileEntry& entry, ScanFlags flags) {
    const char* dot = nullptr;
    for (const char* p = entry.path + entry.length; p > entry.path;) {
        p = PrevChar(entry.path, p);
        if (*p == '.') {
            dot = p;
            break;
        }
    }
    ScanFlags exclusion = kUnknownExclusionClass;
    if (dot != nullptr && TextLength(dot) <= kMaxPathLength) exclusion = ExclusionClassOf(dot);
    ScanFlags hit = exclusion & flags;
    if (hit == 0) return FileStatus::kCounted;
    if ((hit & kScanKnownOnly) != 0) return FileStatus::kOtherKind;
    if ((hit & kExcludeHeader) != 0) return FileStatus::kExcludedHeader;
    if ((hit & kExcludeResource) != 0) return FileStatus::kExcludedResource;
    return FileStatus::kExcludedDef;
}

// A fault that ends the count, as one thread met it.
static_assert(DescriptorWatch::kThreads >= kMaxCountThreads, "a slot for every thread");

struct CountFault {
    CountOutcome outcome = CountOutcome::kOk;
    std::size_t file = 0;  // the index of the file it met it on
    std::uint32_t systemError = 0;
};

struct CountWork {
    CountResult* result;
    const PathResolver* resolver;
    CountProgress* progress;
    LineSplit split;
    bool generated;  // look for generated code
    bool chosenSource;
    // Each on a line of its own: every thread takes the next file, and
    // looks for a stop, once a file.
    alignas(64) std::atomic<std::size_t> next{0};
    alignas(64) std::atomic<bool> stop{false};
    DescriptorWatch descriptors;
    bool rings = false;  // read through rings (file_ring.h)
    unsigned threads = 1;
    CountFault faults[kMaxCountThreads];
};

// Ends the count on worker's fault: every thread stops at its next file.
void Fail(CountWork* w, unsigned worker, CountOutcome outcome, std::size_t file,
          std::uint32_t systemError) {
    w->faults[worker] = CountFault{outcome, file, systemError};
    w->stop.store(true);
}

// Takes one file's end into its entry; false when it ends the count.
bool Record(CountWork* w, unsigned worker, std::size_t i, FileCountOutcome counted,
            std::uint64_t bytes, const LineFigures& figures, std::uint32_t systemError) {
    FileEntry& entry = w->result->files[i];
    switch (counted) {
        case FileCountOutcome::kCounted:
            entry.bytes = bytes;
            entry.lines = figures.lines;
            entry.comment = figures.comment;
            entry.blank = figures.blank;
            entry.generated = figures.generated;
            break;
        case FileCountOutcome::kMissing:
            entry.status = entry.builtByProject ? FileStatus::kBuildOutput : FileStatus::kMissing;
            break;
        case FileCountOutcome::kNoMemory:
            Fail(w, worker, CountOutcome::kNoMemory, i, 0);
            return false;
        case FileCountOutcome::kNoDescriptors:
            Fail(w, worker, CountOutcome::kNoDescriptors, i, systemError);
            return false;
        case FileCountOutcome::kReadError:
            Fail(w, worker, CountOutcome::kReadError, i, systemError);
            return false;
    }
    if (w->progress != nullptr) w->progress->done.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// The next file of the count for worker to read, its name resolved into
// native; files that are not read are passed (and shown as done). False
// when none is left or the count stops.
bool NextFile(CountWork* w, unsigned worker, std::size_t* index, std::string& native) {
    CountResult& result = *w->result;
    for (;;) {
        if (w->stop.load(std::memory_order_relaxed)) return false;
        if (w->progress != nullptr && w->progress->cancel.load(std::memory_order_relaxed))
            return false;
        std::size_t i = w->next.fetch_add(1, std::memory_order_relaxed);
        if (i >= result.files.size()) return false;
        FileEntry& entry = result.files[i];
        if (entry.status != FileStatus::kCounted) {
            if (w->progress != nullptr) w->progress->done.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        try {
            // A source chosen by itself opens by the name it was given.
            if (w->chosenSource) {
                native = w->resolver->Chosen();
            } else {
                w->resolver->Resolve(entry.path, native);
            }
        } catch (const std::bad_alloc&) {
            Fail(w, worker, CountOutcome::kNoMemory, i, 0);
            return false;
        }
        // Projects of today's Visual Studio count each file under the
        // rule of its own extension.
        if (entry.mode == CountMode::kPerFile) entry.mode = CountModeOfPath(entry.path);
        *index = i;
        return true;
    }
}

// A file that cannot be opened by the name its project wrote, opened by
// the disk's spelling of that name where the file system keeps letter case
// apart; *counted stays kMissing when there is none.
void CountOtherCase(CountWork* w, unsigned worker, FileCounter& counter, const std::string& native,
                    const FileEntry& entry, GeneratedTest test, FileCountOutcome* counted,
                    std::uint64_t* bytes, LineFigures* figures) {
    std::string found;
    try {
        if (w->resolver->FindIgnoringCase(native, found))
            *counted = counter.Count(found.c_str(), entry.mode, w->split, test, w->descriptors,
                                     worker, bytes, figures);
    } catch (const std::bad_alloc&) {
        *counted = FileCountOutcome::kNoMemory;
    }
}

// A worker's files on a ring: several in flight at once.
class RingFiles final : public RingJobs {
  public:
    RingFiles(CountWork* w, unsigned worker) : w_(w), worker_(worker) {}

    bool Next(RingJob& job) override {
        // Near the end of the list a ring takes no more than its share, so
        // that a few big files are read side by side, not by one ring.
        std::size_t taken = w_->next.load(std::memory_order_relaxed);
        std::size_t total = w_->result->files.size();
        std::size_t left = taken < total ? total - taken : 0;
        if (inFlight_ > 0 && left <= std::size_t{w_->threads} * inFlight_) return false;
        if (!NextFile(w_, worker_, &job.index, job.nativePath)) return false;
        ++inFlight_;
        const FileEntry& entry = w_->result->files[job.index];
        job.mode = entry.mode;
        job.split = w_->split;
        job.test = w_->generated ? GeneratedTestOf(entry.path) : GeneratedTest::kNone;
        return true;
    }

    void Done(const RingJob& job, FileCountOutcome counted, std::uint64_t bytes,
              const LineFigures& figures, std::uint32_t systemError) override {
        --inFlight_;
        if (w_->stop.load(std::memory_order_relaxed)) return;
        std::uint64_t otherBytes = bytes;
        LineFigures other = figures;
        // With no descriptor left the thread's own way waits for the
        // count's other threads to close one, and tries again.
        if (counted == FileCountOutcome::kNoDescriptors) {
            const FileEntry& entry = w_->result->files[job.index];
            counted = counter_.Count(job.nativePath.c_str(), entry.mode, w_->split, job.test,
                                     w_->descriptors, worker_, &otherBytes, &other);
            systemError = counter_.SystemError();
        }
        if (counted == FileCountOutcome::kMissing) {
            CountOtherCase(w_, worker_, counter_, job.nativePath, w_->result->files[job.index],
                           job.test, &counted, &otherBytes, &other);
            systemError = counter_.SystemError();
        }
        (void)Record(w_, worker_, job.index, counted, otherBytes, other, systemError);
    }

    void CountAlone(const RingJob& job) override {
        --inFlight_;
        if (w_->stop.load(std::memory_order_relaxed)) return;
        const FileEntry& entry = w_->result->files[job.index];
        std::uint64_t bytes = 0;
        LineFigures figures;
        FileCountOutcome counted =
            counter_.Count(job.nativePath.c_str(), entry.mode, w_->split, job.test, w_->descriptors,
                           worker_, &bytes, &figures);
        if (counted == FileCountOutcome::kMissing)
            CountOtherCase(w_, worker_, counter_, job.nativePath, entry, job.test, &counted, &bytes,
                           &figures);
        (void)Record(w_, worker_, job.index, counted, bytes, figures, counter_.SystemError());
    }

  private:
    CountWork* w_;
    unsigned worker_;
    std::size_t inFlight_ = 0;
    // For a file longer than the ring's piece, found in another letter case,
    // or waited for.
    FileCounter counter_;
};

// One worker: takes the next file until none is left, reading each in
// pieces into its own buffer, kept from file to file; on a ring with
// several files in flight where the system gives one.
void CountFiles(void* context, unsigned worker) {
    auto* w = static_cast<CountWork*>(context);
    if (w->rings) {
        RingFiles files(w, worker);
        if (CountOnRing(files) == RingOutcome::kCounted) return;
    }
    CountResult& result = *w->result;
    FileCounter counter;
    std::string native;
    std::size_t i = 0;
    while (NextFile(w, worker, &i, native)) {
        const FileEntry& entry = result.files[i];
        std::uint64_t bytes = 0;
        LineFigures figures;
        GeneratedTest test = w->generated ? GeneratedTestOf(entry.path) : GeneratedTest::kNone;
        FileCountOutcome counted = counter.Count(native.c_str(), entry.mode, w->split, test,
                                                 w->descriptors, worker, &bytes, &figures);
        if (counted == FileCountOutcome::kMissing)
            CountOtherCase(w, worker, counter, native, entry, test, &counted, &bytes, &figures);
        if (!Record(w, worker, i, counted, bytes, figures, counter.SystemError())) return;
    }
}

// Sums the entries in reading order: the totals, the per-project figures
// and the missing list are those of one thread, whatever the thread count.
// Without kExcludeGenerated a file's shown lines are what they were before
// generated code had a class of its own: the rule's comment and blank lines
// are left out, generated or not.
void Gather(CountResult& result) {
    bool dropComments = (result.flags & kExcludeComments) != 0;
    bool dropBlanks = (result.flags & kExcludeBlank) != 0;
    bool dropGenerated = (result.flags & kExcludeGenerated) != 0;
    for (std::size_t index = 0; index < result.files.size(); ++index) {
        const FileEntry& entry = result.files[index];
        if (entry.status == FileStatus::kBuildOutput) {
            result.buildOutputs.emplace_back(entry.path, entry.length);
            continue;
        }
        if (entry.status != FileStatus::kCounted && entry.status != FileStatus::kMissing) continue;
        ++result.fileCount;
        ProjectEntry* project =
            entry.project != kNoProject ? &result.projects[entry.project] : nullptr;
        if (project != nullptr) ++project->files;
        if (entry.status == FileStatus::kMissing) {
            std::string_view utf8 = Utf8SpellingOf(result.utf8Files, index);
            if (!utf8.empty())
                result.utf8Missing.push_back(Utf8Spelling{result.missing.size(), utf8});
            result.missing.emplace_back(entry.path, entry.length);
            continue;
        }
        std::uint64_t shown = entry.lines;
        if (dropGenerated) {
            shown -= entry.generated + (dropComments ? entry.Comment() : 0) +
                     (dropBlanks ? entry.Blank() : 0);
        } else {
            shown -= (dropComments ? entry.comment : 0) + (dropBlanks ? entry.blank : 0);
        }
        result.totalBytes += static_cast<std::int64_t>(entry.bytes);
        result.totalLines += static_cast<std::int64_t>(shown);
        result.lines += entry.lines;
        result.comment += entry.Comment();
        result.blank += entry.Blank();
        result.generated += entry.generated;
        if (project != nullptr) {
            project->bytes += entry.bytes;
            project->lines += shown;
        }
    }
}

// The exclusions come first: only an admitted file can be missing or a
// build output.
void ApplyExclusions(CountResult& result) {
    for (FileEntry& entry : result.files) {
        FileStatus admission = AdmissionOf(entry, result.flags);
        if (admission != FileStatus::kCounted) entry.status = admission;
    }
}

// True when path names a directory; folder is then path with one separator
// at its end, as the resolver takes a directory.
bool IsChosenFolder(const char* path, std::string& folder) {
    PathResolver probe;
    if (!probe.Init(path)) return false;
    DirIdentity id;
    if (!IdentifyDirectory(probe.Chosen(), &id)) return false;
    folder = path;
    if (!EndsInSeparator(folder.c_str()) && folder.back() != '/') folder += NativeSeparator();
    return true;
}

CountOutcome ListFolder(const CountRequest& request, const char* path, const std::string& folder,
                        CountResult& result, PathResolver& resolver) {
    result.kindName = kFolderKind.name;
    result.kind = kFolderKind.code;
    // The folder's own name, without the separators after it.
    std::string bare = path;
    while (bare.size() > 1 && (EndsInSeparator(bare.c_str()) || bare.back() == '/'))
        bare.pop_back();
    std::vector<char> name(bare.size() + 1);
    FileNameOf(name.data(), bare.c_str());
    result.chosenName = name.data()[0] != '\0' ? name.data() : bare;
    if (!resolver.Init(folder.c_str())) return CountOutcome::kCannotOpen;
    std::string native;
    resolver.Resolve("", native);
    Listing listing(result);
    ReadOutcome r = ReadFolderFiles(listing, native, request.allDirs);
    if (r == ReadOutcome::kNoMemory) return CountOutcome::kNoMemory;
    if (r != ReadOutcome::kOk) return CountOutcome::kCannotOpen;
    ApplyExclusions(result);
    return CountOutcome::kOk;
}

CountOutcome ListFiles(const CountRequest& request, CountResult& result, PathResolver& resolver) {
    const char* path = request.path != nullptr ? request.path : "";
    if (path[0] == '\0') return CountOutcome::kEmptyName;
    if (TextLength(path) > kMaxPathLength) return CountOutcome::kNameTooLong;

    result.flags = request.flags | kScanKnownOnly;
    FileKind kind;
    result.kindName = kind.ClassifyFile(path);
    result.kind = kind.Code();
    std::vector<char> name(TextLength(path) + 1);
    FileNameOf(name.data(), path);
    result.chosenName = name.data();
    // A name of no kind may be a folder's ("src", "v1.2"); one with a
    // kind's extension is that kind, a directory of that name or not.
    std::string folder;
    if (KindCategoryOf(result.kind) == kCategoryUndefined && IsChosenFolder(path, folder))
        return ListFolder(request, path, folder, result, resolver);
    if (KindCategoryOf(result.kind) == kCategoryUndefined) return CountOutcome::kUnknownKind;

    // A directory that the system cannot spell (too long for it) holds no
    // file: a source there is missing, a project cannot be read.
    bool located = resolver.Init(path);
    Listing listing(result, &resolver);
    if (KindCategoryOf(result.kind) == kCategorySource) {
        listing.BeginProject(kNoProject, "", CountModeOf(result.kind));
        if (!listing.AddFile(result.chosenName.c_str())) return CountOutcome::kNoMemory;
        if (!located) result.files.back().status = FileStatus::kMissing;
    } else {
        if (!located) return CountOutcome::kCannotOpen;
        HeapBuffer text;
        std::size_t size = 0;
        // The chosen file's name was spelt as the disk has it by Init.
        ReadOutcome r = LoadProjectText(resolver.Chosen().c_str(), text, &size);
        if (r == ReadOutcome::kNoMemory) return CountOutcome::kNoMemory;
        if (r != ReadOutcome::kOk) return CountOutcome::kCannotOpen;
        std::string native;
        std::string found;
        ProjectSource source;
        source.load = [&](const char* listed, HeapBuffer& named, std::size_t* length) {
            resolver.Resolve(listed, native);
            ReadOutcome loaded = LoadProjectText(native.c_str(), named, length);
            if (loaded == ReadOutcome::kCannotOpen && resolver.FindIgnoringCase(native, found))
                loaded = LoadProjectText(found.c_str(), named, length);
            return loaded;
        };
        source.names = &resolver;
        resolver.Resolve("", source.nativeBase);
        // The projects of a solution look for the same files above their
        // folders (Directory.Build.props, ...): each name is asked once.
        std::string probed;
        std::unordered_map<std::string, bool> existing;
        source.exists = [&](const char* listed) {
            resolver.Resolve(listed, probed);
            auto known = existing.find(probed);
            if (known != existing.end()) return known->second;
            // In another letter case too, as Windows finds it.
            bool there = PathExists(probed.c_str()) || resolver.FindIgnoringCase(probed, found);
            existing.emplace(probed, there);
            return there;
        };
        source.configuration = request.configuration != nullptr ? request.configuration : "";
        source.walkThreads = CountThreads(request);
        r = ReadProjectFiles(listing, text.Data(), size, ProjectFormatOf(result.kind), source);
        text.Release();
        if (r == ReadOutcome::kNoMemory) return CountOutcome::kNoMemory;
        if (r != ReadOutcome::kOk) return CountOutcome::kCannotOpen;
    }

    ApplyExclusions(result);
    return CountOutcome::kOk;
}

CountOutcome CountListed(const CountRequest& request, CountResult& result,
                         const PathResolver& resolver, CountProgress* progress) {
    if (progress != nullptr)
        progress->listed.store(static_cast<std::uint32_t>(result.files.size()));

    bool split = request.split || (result.flags & kExcludeBlank) != 0;
    result.split = split;
    CountWork work;
    work.result = &result;
    work.resolver = &resolver;
    work.progress = progress;
    work.chosenSource = KindCategoryOf(result.kind) == kCategorySource;
    // The split shows generated lines; otherwise only their exclusion needs them.
    work.generated = split || (result.flags & kExcludeGenerated) != 0;
    work.split =
        split ? LineSplit::kFull
              : ((result.flags & kExcludeComments) != 0 ? LineSplit::kComments : LineSplit::kLines);
    work.rings = RingsWanted();
    unsigned threads = CountThreads(request);
    // A thread per file at most: a single source needs no second one.
    if (threads > result.files.size())
        threads = result.files.empty() ? 1u : static_cast<unsigned>(result.files.size());
    work.threads = threads;
    RunOnThreads(threads, CountFiles, &work);
    // Of the faults met, the one on the earliest file in the list: a
    // shortage of memory first, which leaves no room to tell more.
    const CountFault* fault = nullptr;
    for (const CountFault& f : work.faults) {
        if (f.outcome == CountOutcome::kOk) continue;
        if (fault == nullptr ||
            (f.outcome == CountOutcome::kNoMemory) > (fault->outcome == CountOutcome::kNoMemory) ||
            ((f.outcome == CountOutcome::kNoMemory) ==
                 (fault->outcome == CountOutcome::kNoMemory) &&
             f.file < fault->file))
            fault = &f;
    }
    if (fault != nullptr) {
        if (fault->outcome != CountOutcome::kNoMemory) {
            const FileEntry& entry = result.files[fault->file];
            result.failedFile.assign(entry.path, entry.length);
            result.systemReason = SystemErrorText(fault->systemError);
        }
        return fault->outcome;
    }
    if (progress != nullptr && progress->cancel.load()) return CountOutcome::kCancelled;
    Gather(result);
    return CountOutcome::kOk;
}

// A count in its two steps: the list, then the lines of every listed file.
CountOutcome Count(const CountRequest& request, CountResult& result, CountProgress* progress) {
    PathResolver resolver;
    CountOutcome listed = ListFiles(request, result, resolver);
    if (listed != CountOutcome::kOk) return listed;
    return CountListed(request, result, resolver, progress);
}

}  // namespace

CountOutcome CountListedFiles(const CountRequest& request, CountResult& result,
                              const PathResolver& resolver, CountProgress* progress) {
    try {
        return CountListed(request, result, resolver, progress);
    } catch (const std::bad_alloc&) {
        return CountOutcome::kNoMemory;
    }
}

CountOutcome ListCountFiles(const CountRequest& request, CountResult& result,
                            PathResolver& resolver) {
    try {
        return ListFiles(request, result, resolver);
    } catch (const std::bad_alloc&) {
        return CountOutcome::kNoMemory;
    }
}

CountOutcome GatherCountFigures(CountResult& result) {
    try {
        Gather(result);
        return CountOutcome::kOk;
    } catch (const std::bad_alloc&) {
        return CountOutcome::kNoMemory;
    }
}

namespace {

// Why the chosen project could not be read, as the system says it when it is
// opened again (the readers keep no error code): the name resolved as the
// count resolved it, spelt as the disk has it. Empty when it opens: it is
// then no project that the count can read.
std::string ChosenOpenReason(const char* path) {
    PathResolver resolver;
    if (path == nullptr || !resolver.Init(path)) return std::string();
    std::uint32_t error = ProbeOpen(resolver.Chosen().c_str());
    return error != 0 ? SystemErrorText(error) : std::string();
}

}  // namespace

CountOutcome RunCount(const CountRequest& request, CountResult& result, CountProgress* progress) {
    // The standard containers of the result report exhausted memory by
    // throwing; nothing past this point sees an exception.
    try {
        CountOutcome outcome = Count(request, result, progress);
        if (outcome == CountOutcome::kCannotOpen && result.kind != kFolderKind.code &&
            result.systemReason.empty())
            result.systemReason = ChosenOpenReason(request.path);
        return outcome;
    } catch (const std::bad_alloc&) {
        return CountOutcome::kNoMemory;
    }
}

}  // namespace lm
