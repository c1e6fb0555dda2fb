// The memory and time of reading one project into a listing, apart from
// counting its files: every allocation of the process is tracked (global
// operator new and delete, the heap's blocks by their usable size), and the
// peak during the read is set beside the project text's size.
//
//   msbuild_read_bench [-j THREADS] PROJECT...
//
// Prints, per project: its size, the size of every text the read loaded
// (the project, its imports, a solution's projects), the files listed, the
// read's time, the peak of live heap memory above what was live before
// (the loaded texts included), that peak as a multiple of the texts
// loaded, and the peak less the listing's own records (sizeof(FileEntry) a
// file) a listed file. THREADS: the threads a wildcard's walk and the
// listing's keys may use, as the count's -j gives them (default 4).
#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/count_result.h"
#include "engine/kinds.h"
#include "engine/listing.h"
#include "engine/projects/project_reader.h"
#include "engine/projects/project_text.h"
#include "support/file_exists.h"
#include "support/path.h"
#include "support/resolve_path.h"

namespace {

std::size_t g_live = 0;
std::size_t g_peak = 0;

void* Track(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    g_live += malloc_usable_size(block);
    if (g_live > g_peak) g_peak = g_live;
    return block;
}

void Untrack(void* block) {
    if (block == nullptr) return;
    g_live -= malloc_usable_size(block);
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
    return Track(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size) {
    return Track(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* block) noexcept {
    Untrack(block);
}
void operator delete[](void* block) noexcept {
    Untrack(block);
}
void operator delete(void* block, std::size_t) noexcept {
    Untrack(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Untrack(block);
}

namespace lm {

// The project heap of the programs, tracked the same way.
void* HeapAllocate(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) return nullptr;
    g_live += malloc_usable_size(block);
    if (g_live > g_peak) g_peak = g_live;
    return block;
}
void* HeapAllocateZeroed(std::size_t size) {
    void* block = std::calloc(size == 0 ? 1 : size, 1);
    if (block == nullptr) return nullptr;
    g_live += malloc_usable_size(block);
    if (g_live > g_peak) g_peak = g_live;
    return block;
}
void HeapFree(void* block) {
    Untrack(block);
}

}  // namespace lm

int main(int argc, char** argv) {
    using namespace lm;
    unsigned threads = 4;
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "-j") {
        threads = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
        if (threads == 0) threads = 1;
        first = 3;
    }
    std::printf(
        "| project | text | texts loaded | files | read | peak heap | peak / texts | "
        "peak a file |\n| --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (int i = first; i < argc; ++i) {
        std::size_t before = g_live;
        g_peak = g_live;
        auto start = std::chrono::steady_clock::now();
        PathResolver resolver;
        if (!resolver.Init(argv[i])) return 1;
        HeapBuffer text;
        std::size_t size = 0;
        if (LoadProjectText(resolver.Chosen().c_str(), text, &size) != ReadOutcome::kOk) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            return 1;
        }
        CountResult result;
        FileKind kind;
        std::string name(resolver.Chosen().size() + 1, '\0');
        FileNameOf(&name[0], resolver.Chosen().c_str());
        result.chosenName = name.c_str();
        (void)kind.ClassifyFile(result.chosenName.c_str());
        Listing listing(result);
        ProjectSource source;
        std::string native;
        std::size_t loaded = size;
        source.load = [&](const char* listed, HeapBuffer& named, std::size_t* length) {
            resolver.Resolve(listed, native);
            ReadOutcome r = LoadProjectText(native.c_str(), named, length);
            if (r == ReadOutcome::kOk) loaded += *length;
            return r;
        };
        source.walkThreads = threads;
        resolver.Resolve("", source.nativeBase);
        std::string probed;
        source.exists = [&](const char* listed) {
            resolver.Resolve(listed, probed);
            return PathExists(probed.c_str());
        };
        ReadOutcome r =
            ReadProjectFiles(listing, text.Data(), size, ProjectFormatOf(kind.Code()), source);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (r != ReadOutcome::kOk) {
            std::fprintf(stderr, "%s: not read\n", argv[i]);
            return 1;
        }
        double peak = static_cast<double>(g_peak - before);
        std::size_t files = result.files.size();
        double perFile = files == 0 ? 0.0
                                    : (peak - static_cast<double>(files * sizeof(FileEntry))) /
                                          static_cast<double>(files);
        std::printf("| %s | %.2f MB | %.2f MB | %zu | %.3f s | %.1f MB | %.2fx | %.0f B |\n",
                    result.chosenName.c_str(), static_cast<double>(size) / 1048576.0,
                    static_cast<double>(loaded) / 1048576.0, files, seconds, peak / 1048576.0,
                    peak / static_cast<double>(loaded), perFile);
    }
    return 0;
}
