// The system errors that the fault tests plan (support/file_faults.h), in
// the platform's own codes, and a guard that puts a plan in force.
#pragma once

#include <cstdint>

#include "support/file_faults.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <errno.h>
#endif

namespace lm {
namespace test {

#if defined(_WIN32)
constexpr std::uint32_t kAbsent = ERROR_FILE_NOT_FOUND;
constexpr std::uint32_t kDenied = ERROR_ACCESS_DENIED;
constexpr std::uint32_t kHeld = ERROR_SHARING_VIOLATION;
constexpr std::uint32_t kNoDescriptor = ERROR_TOO_MANY_OPEN_FILES;
constexpr std::uint32_t kSystemFull = ERROR_NO_SYSTEM_RESOURCES;
constexpr std::uint32_t kNoMemory = ERROR_NOT_ENOUGH_MEMORY;
constexpr std::uint32_t kDiskError = ERROR_CRC;
#else
constexpr std::uint32_t kAbsent = ENOENT;
constexpr std::uint32_t kDenied = EACCES;
constexpr std::uint32_t kHeld = ETXTBSY;
constexpr std::uint32_t kNoDescriptor = EMFILE;
constexpr std::uint32_t kSystemFull = ENFILE;
constexpr std::uint32_t kNoMemory = ENOMEM;
constexpr std::uint32_t kDiskError = EIO;
#endif

// Puts a plan in force while it lives.
class PlannedFaults {
  public:
    explicit PlannedFaults(const FileFaultPlan& plan) : plan_(plan) { PlanFileFaults(&plan_); }
    ~PlannedFaults() { PlanFileFaults(nullptr); }
    PlannedFaults(const PlannedFaults&) = delete;
    PlannedFaults& operator=(const PlannedFaults&) = delete;

  private:
    FileFaultPlan plan_;
};

}  // namespace test
}  // namespace lm
