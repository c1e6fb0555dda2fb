/*
 * Looks the path's extension up in kKindRows, first match winning; no extension and an unlisted
 * one both give kUnknownExclusionClass.
 */
#include "engine/exclusions.h"

#include "support/path.h"
#include "support/text.h"

namespace lm {

ScanFlags ExclusionClassOf(const char* path) {
    char extension[kPathBufferSize];
    if (!KindExtensionOf(extension, path)) return kUnknownExclusionClass;
    for (const KindRow& row : kKindRows) {
        if (SameText(extension, row.extension, true)) return row.exclusion;
    }
    return kUnknownExclusionClass;
}

}  // namespace lm
