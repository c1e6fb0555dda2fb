#include "engine/exclusions.h"

#include "support/path.h"
#include "support/text.h"

namespace lm {

ScanFlags ExclusionClassOf(const char* path) {
    if (TextLength(path) > kMaxPathLength) return kUnknownExclusionClass;
    char extension[kPathBufferSize];
    ExtensionOf(extension, path);
    for (const ExclusionEntry& entry : kExclusionTable) {
        if (SameText(extension, entry.extension, true)) return entry.exclusionClass;
    }
    return kUnknownExclusionClass;
}

}  // namespace lm
