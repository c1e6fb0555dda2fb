// Windows-only: the owner of a thread's handle, closed when the owner goes.
// Closing the handle does not end the thread; its starter waits first.
#pragma once

#include <windows.h>

#include "support/scoped_handle.h"

namespace lm {

struct ThreadTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static void Close(Handle h) { CloseHandle(h); }
};
using ScopedThread = ScopedHandle<ThreadTraits>;

}  // namespace lm
