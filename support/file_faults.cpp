/*
 * Holds the one fault plan in force for the process and answers questions about it by path. The
 * plan is kept as a pointer, not copied, and the only state that queries change is the count of
 * open failures left.
 */
#include "support/file_faults.h"

#include <atomic>
#include <cstring>

namespace lm {
namespace {

std::atomic<const FileFaultPlan*> gPlan{nullptr};
std::atomic<int> gOpenFailuresLeft{0};

bool Strikes(const FileFaultPlan* plan, const char* nativePath) {
    return plan != nullptr && std::strstr(nativePath, plan->pathPart) != nullptr;
}

}  // namespace

void PlanFileFaults(const FileFaultPlan* plan) {
    gOpenFailuresLeft.store(plan != nullptr ? plan->openFailures : 0);
    gPlan.store(plan);
}

bool TakeOpenFault(const char* nativePath, std::uint32_t* error) {
    const FileFaultPlan* plan = gPlan.load(std::memory_order_relaxed);
    if (!Strikes(plan, nativePath) || plan->openError == 0) return false;
    // fetch_sub returns the count before the subtraction: with openFailures at 2, matching opens
    // see 2, 1 and 0, so two fail and the third goes through. A negative openFailures never
    // touches the counter.
    if (plan->openFailures >= 0 && gOpenFailuresLeft.fetch_sub(1) <= 0) return false;
    *error = plan->openError;
    return true;
}

bool PlansReadFault(const char* nativePath, std::uint32_t* error, std::uint64_t* after) {
    const FileFaultPlan* plan = gPlan.load(std::memory_order_relaxed);
    if (!Strikes(plan, nativePath) || plan->readError == 0) return false;
    *error = plan->readError;
    *after = plan->readAfter;
    return true;
}

bool PlansRingReadsWait(const char* nativePath) {
    const FileFaultPlan* plan = gPlan.load(std::memory_order_relaxed);
    return Strikes(plan, nativePath) && plan->ringReadsWait;
}

// Looks at the plan and not at the counter, so it stays true after the planned open failures are
// used up.
bool PlansFileFaults(const char* nativePath) {
    const FileFaultPlan* plan = gPlan.load(std::memory_order_relaxed);
    return Strikes(plan, nativePath) &&
           (plan->openError != 0 || plan->readError != 0 || plan->ringReadsWait);
}

}  // namespace lm
