#include "engine/exclusions.h"

#include "support/path.h"
#include "support/text.h"

namespace lm {

ScanFlags ExclusionClassOf(const char* path) {
    char extension[kPathBufferSize];
    if (!KindExtensionOf(extension, path)) return kUnknownExclusionClass;
    for (const ExclusionEntry& entry : kExclusionTable) {
        if (SameText(extension, entry.extension, true)) return entry.exclusionClass;
    }
    return kUnknownExclusionClass;
}

}  // namespace lm
