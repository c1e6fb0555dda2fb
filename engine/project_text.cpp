#include "engine/project_text.h"

#include <cstdint>

#include "support/file_handle.h"

namespace lm {

int LoadProjectText(const char* path, HeapBuffer& text, std::size_t* size) {
    // Project files are only read: read-only ones (under source control, on
    // a CD) count as well.
    FileHandle file;
    if (!NativeFileTraits::IsValid(file.OpenRead(path))) return 1;
    std::uint64_t length = file.Size();
    if (length >= 0xFFFFFFFFu || length >= static_cast<std::size_t>(-1) / 2) return 1;
    if (text.Allocate(static_cast<std::size_t>(length) + 1) != 0) return 2;
    if (file.Read(text.Data(), static_cast<std::uint32_t>(length)) != 0) return 1;
    // A short read: the text is what arrived, and the NUL follows it.
    *size = file.BytesRead();
    text.Data()[*size] = '\0';
    file.Close();
    return 0;
}

}  // namespace lm
