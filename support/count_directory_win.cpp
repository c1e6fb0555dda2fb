#include "support/count_directory.h"

namespace lm {

// Windows has no open relative to a directory's handle in its Win32 calls:
// every file opens by its whole path.
const char* CountDirectory::Enter(const char*, NativeFile*) {
    return nullptr;
}

void CountDirectory::Release() {
    handle_.Reset();
    length_ = 0;
}

}  // namespace lm
