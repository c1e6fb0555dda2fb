// The text of a project file as the grammars read it. Visual Studio writes
// UTF-8 with a byte order mark (2010 and later), UTF-16 with one (some
// solutions), or the code page that the XML declaration names (2005-2008
// .vcproj: encoding="shift_jis", "Windows-1252", ...). Visual C++ 6 and
// Visual Basic 6 files have no mark and are in the system code page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lm {

enum class ProjectSyntax {
    kXml,    // .vcproj .vcxproj .vbproj .vcxitems .slnx
    kPlain,  // .dsp .dsw .vbp .vbg .sln
};

enum class TextForm {
    kUtf8,            // decoded; values go to the system through Utf8ToSystem
    kSystemCodePage,  // the bytes as written, unconverted, as the readers always took them
};

struct ProjectText {
    std::string text;  // text.c_str(): the text and a NUL, as the grammars take it
    TextForm form;
    // The code page the bytes were read as: 65001, 1200 (UTF-16 LE),
    // 1201 (UTF-16 BE), 932, 1252, 28591 or 20127; 0 for kSystemCodePage.
    unsigned codePage;
    // False when some bytes were no character of that encoding; each such
    // byte (or unpaired UTF-16 unit) became U+FFFD.
    bool complete;
};

constexpr unsigned kCodePageUtf16Le = 1200;
constexpr unsigned kCodePageUtf16Be = 1201;

// Decodes a project file's bytes:
//   - a byte order mark decides (UTF-8, UTF-16 LE or BE), and is dropped;
//   - XML without one: UTF-16 by its first bytes ("<?" in UTF-16), then the
//     declaration's encoding; without a declaration (or declaring UTF-8 or
//     UTF-16 in 8-bit bytes) UTF-8 when the bytes are valid UTF-8, otherwise
//     the system code page; US-ASCII with bytes past 0x7F, or an encoding
//     not known here, is the system code page;
//   - plain text without one: the system code page.
ProjectText DecodeProjectText(const char* bytes, std::size_t size, ProjectSyntax syntax);

// True when DecodeProjectText(bytes, size, syntax) would give bytes as they
// are (less a UTF-8 byte order mark) in TextForm::kUtf8: *text is then that
// stretch of bytes, which can be read where it lies instead of copied.
bool Utf8AsWritten(const char* bytes, std::size_t size, ProjectSyntax syntax,
                   std::string_view* text);

// The value of the encoding pseudo-attribute of an XML declaration at the
// start of bytes (after any byte order mark is taken off); empty when there
// is none.
std::string_view DeclaredEncoding(const char* bytes, std::size_t size);

// The code page of an encoding name, ASCII case ignored: utf-8, utf-16,
// shift_jis and its aliases, windows-1252, iso-8859-1, us-ascii. 0 when the
// name is not known here.
unsigned CodePageOfEncoding(std::string_view name);

}  // namespace lm
