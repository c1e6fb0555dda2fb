// The conversions that need the platform's tables (Shift-JIS); the variants
// are codepage_convert_win.cpp (the Win32 code pages) and
// codepage_convert_posix.cpp (glibc's iconv).
#pragma once

#include <string_view>

#include "support/codepage.h"

namespace lm::platform {

// Multi-byte code page text to UTF-8.
ConvertedText MultiByteToUtf8(std::string_view bytes, unsigned codePage);

// MultiByteToUtf8 from code page 932 for many texts one after another:
// the platform's converter (iconv's) is opened once, not for each text.
class ShiftJisConverter {
  public:
    ShiftJisConverter();
    ~ShiftJisConverter();
    ShiftJisConverter(const ShiftJisConverter&) = delete;
    ShiftJisConverter& operator=(const ShiftJisConverter&) = delete;

    ConvertedText ToUtf8(std::string_view bytes);

  private:
    void* converter_ = nullptr;  // POSIX: the iconv_t, or null when it cannot be had
};

// UTF-8 (well formed) to a multi-byte code page, "?" for what it lacks.
ConvertedText Utf8ToMultiByte(std::string_view utf8, unsigned codePage);

}  // namespace lm::platform
