#include "engine/kinds.h"

#include "support/path.h"
#include "support/text.h"

namespace lm {

const char* FileKind::ClassifyFile(const char* path) {
    // The extension search crosses separators, so the extension can be as
    // long as the path; names longer than a path buffer are of no kind.
    const KindEntry* kind = &kUndefinedKind;
    if (TextLength(path) <= kMaxPathLength) {
        char extension[kPathBufferSize];
        ExtensionOf(extension, path);
        for (const KindEntry& entry : kKindTable) {
            if (SameText(extension, entry.extension, true)) {
                kind = &entry;
                break;
            }
        }
    }
    CopyTextBounded(kindName_, sizeof kindName_, kind->name);
    code_ = kind->code;
    return kindName_;
}

}  // namespace lm
