// Character stepping in the system's ANSI code page, where a character is one
// or two bytes and a second byte may look like "\" or a letter; and
// conversion between that code page, UTF-8 and the code pages that project
// files declare.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace lm {

namespace platform {
class ShiftJisConverter;
}

constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageShiftJis = 932;
constexpr unsigned kCodePageWindows1252 = 1252;
constexpr unsigned kCodePageLatin1 = 28591;
constexpr unsigned kCodePageAscii = 20127;

// The start of the character before `current`, never before `start`
// (CharPrevA's contract).
const char* PrevChar(const char* start, const char* current);

// The start of the character after p; p itself at the NUL (CharNextA's
// contract). A lead byte before the NUL is a character of its own.
const char* NextChar(const char* p);

// Makes `codePage` the ANSI code page for this process where the platform
// lets a program choose (the POSIX build, which emulates one); on Windows the
// system decides. Returns 0 when the code page in force is `codePage`.
int UseAnsiCodePage(unsigned codePage);

// The ANSI code page in force: GetACP() on Windows; 65001 (UTF-8, the file
// names of Linux) or the chosen 932 in the POSIX build.
unsigned SystemCodePage();

struct ConvertedText {
    std::string out;
    // False when some character has no spelling in the target code page (or
    // the input was not well formed): out then holds "?" in its place and
    // must not be used as a file name, since it may name another file.
    bool complete;
};

// UTF-8 to the system code page, never by a best-fit look-alike ("é" is not
// "e").
ConvertedText Utf8ToSystem(std::string_view utf8);

// Text in `codePage` (932, 1252, 28591, 20127 or 65001; on Windows any that
// the system has) to UTF-8. A byte that is no character of the code page
// becomes U+FFFD; a code page that cannot be had gives the bytes back,
// incomplete.
ConvertedText ToUtf8(std::string_view bytes, unsigned codePage);

// ToUtf8(bytes, 932) for a caller that converts many short texts one after
// another (a file's lines): the platform's converter is opened at the first
// text and kept, not opened for each. For one thread at a time.
class ShiftJisDecoder {
  public:
    ShiftJisDecoder();
    ~ShiftJisDecoder();
    ShiftJisDecoder(ShiftJisDecoder&&) noexcept;
    ShiftJisDecoder& operator=(ShiftJisDecoder&&) noexcept;

    ConvertedText ToUtf8(std::string_view bytes);

  private:
    std::unique_ptr<platform::ShiftJisConverter> converter_;
};

}  // namespace lm
