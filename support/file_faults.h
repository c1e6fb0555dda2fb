// Failures of the system that a test cannot bring about on demand (a full
// descriptor table, a disk that fails a read, a file another program holds
// on a system without mandatory locks; the tests run as root, so no mode
// bits deny them either), told to the file handles of this process. Only
// the tests plan faults: with no plan, every call is the system's own.
#pragma once

#include <cstdint>

namespace lm {

struct FileFaultPlan {
    // The faults strike only files whose native path contains this text.
    const char* pathPart = "";
    // The system error (errno, or a Win32 error code) that the next
    // openFailures opens fail with; 0: none. -1 failures: every open.
    std::uint32_t openError = 0;
    int openFailures = -1;
    // The system error that a read fails with once readAfter bytes of the
    // file were delivered; 0: none.
    std::uint32_t readError = 0;
    std::uint64_t readAfter = 0;
    // Reads on a ring answer EAGAIN, as on a file system that cannot read
    // without waiting (the files are opened O_NONBLOCK); reads on a thread
    // are the system's own.
    bool ringReadsWait = false;
};

// Puts plan in force (nullptr: none) until the next call; the plan must
// outlive its use. Not for use while a count runs.
void PlanFileFaults(const FileFaultPlan* plan);

// For the handles: whether an open of nativePath fails, with *error set;
// whether reads of that path are planned to fail.
bool TakeOpenFault(const char* nativePath, std::uint32_t* error);
bool PlansReadFault(const char* nativePath, std::uint32_t* error, std::uint64_t* after);
// Whether a ring's reads of nativePath are planned to answer EAGAIN.
bool PlansRingReadsWait(const char* nativePath);
// Whether any fault is planned for nativePath (taking none).
bool PlansFileFaults(const char* nativePath);

}  // namespace lm
