#include "engine/projects/project_text.h"

#include "support/file_handle.h"

namespace lm {

ReadOutcome LoadProjectText(const char* nativePath, HeapBuffer& text, std::size_t* size) {
    // Project files are only read: read-only ones (under source control, on
    // a CD) count as well.
    FileHandle file;
    if (!NativeFileTraits::IsValid(file.OpenForCount(nativePath))) return ReadOutcome::kCannotOpen;
    std::uint64_t length = file.Size();
    if (length >= 0xFFFFFFFFu || length >= static_cast<std::size_t>(-1) / 2)
        return ReadOutcome::kCannotOpen;
    if (text.Allocate(static_cast<std::size_t>(length) + 1) != 0) return ReadOutcome::kNoMemory;
    if (file.Read(text.Data(), static_cast<std::uint32_t>(length)) != 0)
        return ReadOutcome::kCannotOpen;
    // A short read: the text is what arrived, and the NUL follows it.
    *size = file.BytesRead();
    text.Data()[*size] = '\0';
    return ReadOutcome::kOk;
}

}  // namespace lm
