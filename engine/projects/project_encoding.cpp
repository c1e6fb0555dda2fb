/*
 * Decides how a project file's bytes are encoded and turns them into UTF-8, or hands them on
 * unchanged, marked as system code page text. A byte order mark decides first. Without one, plain
 * text stays in the system code page, while XML is tested for UTF-16 by its first four bytes, then
 * for the encoding its declaration names, then for valid UTF-8. Utf8AsWritten goes through the
 * same decisions in the same order without copying, so a change to one function needs the matching
 * change in the other.
 */
#include "engine/projects/project_encoding.h"

#include <cstring>

#include "support/byte_order_mark.h"
#include "support/codepage.h"
#include "support/text.h"
#include "support/utf8.h"

namespace lm {
namespace {

struct EncodingName {
    const char* name;
    unsigned codePage;
};

// Matched without ASCII case. A bare "utf-16" gets the little-endian page, but the byte order is
// not taken from here: both users of the table treat the three UTF-16 and UTF-8 entries alike.
constexpr EncodingName kEncodings[] = {
    {"utf-8", kCodePageUtf8},          {"utf8", kCodePageUtf8},
    {"utf-16", kCodePageUtf16Le},      {"utf-16le", kCodePageUtf16Le},
    {"utf-16be", kCodePageUtf16Be},    {"shift_jis", kCodePageShiftJis},
    {"shift-jis", kCodePageShiftJis},  {"sjis", kCodePageShiftJis},
    {"x-sjis", kCodePageShiftJis},     {"windows-31j", kCodePageShiftJis},
    {"cp932", kCodePageShiftJis},      {"ms932", kCodePageShiftJis},
    {"csshiftjis", kCodePageShiftJis}, {"windows-1252", kCodePageWindows1252},
    {"cp1252", kCodePageWindows1252},  {"iso-8859-1", kCodePageLatin1},
    {"iso8859-1", kCodePageLatin1},    {"latin1", kCodePageLatin1},
    {"us-ascii", kCodePageAscii},      {"ascii", kCodePageAscii},
};

bool StartsWith(const char* bytes, std::size_t size, const char* prefix) {
    std::size_t n = std::strlen(prefix);
    return size >= n && std::memcmp(bytes, prefix, n) == 0;
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Code page 0 goes with text that was not decoded; it counts as complete because no byte was
// changed.
ProjectText AsSystem(const char* bytes, std::size_t size) {
    return ProjectText{std::string(bytes, size), TextForm::kSystemCodePage, 0, true};
}

ProjectText AsUtf8(std::string text, unsigned codePage, bool complete) {
    return ProjectText{std::move(text), TextForm::kUtf8, codePage, complete};
}

ProjectText FromUtf16(const char* bytes, std::size_t size, bool bigEndian) {
    bool complete = true;
    std::string text = Utf16ToUtf8(bytes, size, bigEndian, &complete);
    return AsUtf8(std::move(text), bigEndian ? kCodePageUtf16Be : kCodePageUtf16Le, complete);
}

// XML in 8-bit bytes that says nothing else: UTF-8 when it is valid UTF-8.
ProjectText Utf8OrSystem(const char* bytes, std::size_t size) {
    std::string_view view(bytes, size);
    if (IsValidUtf8(view)) return AsUtf8(std::string(view), kCodePageUtf8, true);
    return AsSystem(bytes, size);
}

}  // namespace

unsigned CodePageOfEncoding(std::string_view name) {
    for (const EncodingName& e : kEncodings) {
        // Equal lengths keep e.name[i] in range and stop a name from matching by its beginning
        // alone.
        if (std::strlen(e.name) != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            same = AsciiUpper(name[i]) == AsciiUpper(e.name[i]);
        }
        if (same) return e.codePage;
    }
    return 0;
}

std::string_view DeclaredEncoding(const char* bytes, std::size_t size) {
    // The blank after "<?xml" is required, so "<?xml-stylesheet" is not taken for a declaration.
    if (!StartsWith(bytes, size, "<?xml") || size < 6 || !IsXmlSpace(bytes[5])) return {};
    std::size_t end = 5;
    while (end + 1 < size && !(bytes[end] == '?' && bytes[end + 1] == '>')) ++end;
    if (end + 1 >= size) return {};
    // Each pseudo-attribute: name, "=", a quoted value.
    std::size_t p = 5;
    for (;;) {
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        std::size_t name = p;
        while (p < end && !IsXmlSpace(bytes[p]) && bytes[p] != '=') ++p;
        std::string_view key(bytes + name, p - name);
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        // Also the usual way out when no encoding is named: in <?xml version="1.0"?> the second
        // pass starts at end (19), reads an empty key and returns empty.
        if (p >= end || bytes[p] != '=') return {};
        ++p;
        while (p < end && IsXmlSpace(bytes[p])) ++p;
        if (p >= end || (bytes[p] != '"' && bytes[p] != '\'')) return {};
        char quote = bytes[p++];
        std::size_t value = p;
        while (p < end && bytes[p] != quote) ++p;
        if (p >= end) return {};
        // The view points into the caller's bytes. An empty value looks the same to callers as no
        // declaration.
        if (key == "encoding") return std::string_view(bytes + value, p - value);
        ++p;
    }
}

ProjectText DecodeProjectText(const char* bytes, std::size_t size, ProjectSyntax syntax) {
    switch (ByteOrderMarkOf(bytes, size)) {
        case ByteOrderMark::kUtf8: {
            bool complete = true;
            // The mark outweighs the declaration: invalid bytes are repaired here and do not send
            // the text to the system code page.
            std::string text = RepairUtf8(std::string_view(bytes + 3, size - 3), &complete);
            return AsUtf8(std::move(text), kCodePageUtf8, complete);
        }
        case ByteOrderMark::kUtf16Le:
            return FromUtf16(bytes + 2, size - 2, false);
        case ByteOrderMark::kUtf16Be:
            return FromUtf16(bytes + 2, size - 2, true);
        case ByteOrderMark::kNone:
            break;
    }
    if (syntax == ProjectSyntax::kPlain) return AsSystem(bytes, size);

    // Must come before the declaration is looked for, which compares single bytes. ASCII
    // characters with NULs between them are valid UTF-8, so such a file would otherwise pass as
    // UTF-8 full of NULs.
    if (size >= 4 && std::memcmp(bytes, "<\0?\0", 4) == 0) return FromUtf16(bytes, size, false);
    if (size >= 4 && std::memcmp(bytes, "\0<\0?", 4) == 0) return FromUtf16(bytes, size, true);
    std::string_view declared = DeclaredEncoding(bytes, size);
    if (declared.empty()) return Utf8OrSystem(bytes, size);
    unsigned codePage = CodePageOfEncoding(declared);
    switch (codePage) {
        // A declaration readable byte by byte shows the text is not UTF-16, whatever it claims, so
        // encoding="utf-16" here gets the same test as "utf-8".
        case kCodePageUtf8:
        case kCodePageUtf16Le:
        case kCodePageUtf16Be:
            return Utf8OrSystem(bytes, size);
        case kCodePageAscii:
            for (std::size_t i = 0; i < size; ++i) {
                if (static_cast<unsigned char>(bytes[i]) >= 0x80) return AsSystem(bytes, size);
            }
            return AsUtf8(std::string(bytes, size), kCodePageAscii, true);
        case kCodePageShiftJis:
        case kCodePageWindows1252:
        case kCodePageLatin1: {
            ConvertedText converted = ToUtf8(std::string_view(bytes, size), codePage);
            return AsUtf8(std::move(converted.out), codePage, converted.complete);
        }
        // A name outside the table gives 0 and ends here, without the UTF-8 test that an
        // undeclared file gets.
        default:
            return AsSystem(bytes, size);
    }
}

// On true, *text is a view into bytes, without the mark, and lives only as long as they do. On
// false, *text is left alone and the caller has to decode.
bool Utf8AsWritten(const char* bytes, std::size_t size, ProjectSyntax syntax,
                   std::string_view* text) {
    // The cases of DecodeProjectText that copy the bytes unchanged.
    std::string_view view(bytes, size);
    switch (ByteOrderMarkOf(bytes, size)) {
        case ByteOrderMark::kUtf8:
            view.remove_prefix(3);
            if (!IsValidUtf8(view)) return false;
            *text = view;
            return true;
        case ByteOrderMark::kNone:
            break;
        default:
            return false;
    }
    if (syntax == ProjectSyntax::kPlain) return false;
    if (size >= 4 && (std::memcmp(bytes, "<\0?\0", 4) == 0 || std::memcmp(bytes, "\0<\0?", 4) == 0))
        return false;
    std::string_view declared = DeclaredEncoding(bytes, size);
    unsigned codePage = declared.empty() ? kCodePageUtf8 : CodePageOfEncoding(declared);
    bool same;
    switch (codePage) {
        case kCodePageUtf8:
        case kCodePageUtf16Le:
        case kCodePageUtf16Be:
            same = IsValidUtf8(view);
            break;
        case kCodePageAscii:
            same = true;
            for (char c : view) same = same && static_cast<unsigned char>(c) < 0x80;
            break;
        // Declared Shift_JIS, Windows-1252 and Latin-1 end here even when all bytes are ASCII;
        // that costs a conversion, not a different result.
        default:
            same = false;
            break;
    }
    if (same) *text = view;
    return same;
}

}  // namespace lm
