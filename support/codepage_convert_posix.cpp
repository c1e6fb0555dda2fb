// glibc's iconv with its CP932 table, which follows Windows' code page 932
// except for a few symbols (0x8160 reads as U+FF5E here, U+301C on Windows).
#include <errno.h>
#include <iconv.h>

#include "support/codepage_convert_platform.h"
#include "support/scoped_handle.h"
#include "support/utf8.h"

namespace lm::platform {
namespace {

struct IconvTraits {
    using Handle = iconv_t;
    static Handle Invalid() { return reinterpret_cast<iconv_t>(-1); }
    static bool IsValid(Handle h) { return h != Invalid(); }
    static void Close(Handle h) { iconv_close(h); }
};

const char* IconvName(unsigned codePage) {
    return codePage == kCodePageShiftJis ? "CP932" : nullptr;
}

// Converts bytes with `converter`; at a sequence it cannot convert, appends
// `substitute` and goes on after `skip(in, left)` bytes.
template <typename Skip>
ConvertedText Run(iconv_t converter, std::string_view bytes, std::string_view substitute,
                  Skip skip) {
    ConvertedText result{std::string(), true};
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* to = buffer;
        std::size_t toLeft = sizeof buffer;
        std::size_t r = iconv(converter, &in, &inLeft, &to, &toLeft);
        result.out.append(buffer, static_cast<std::size_t>(to - buffer));
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ, or EINVAL for a sequence that the end cuts short.
        result.out += substitute;
        result.complete = false;
        std::size_t n = skip(in, inLeft);
        in += n;
        inLeft -= n;
    }
    return result;
}

}  // namespace

ConvertedText MultiByteToUtf8(std::string_view bytes, unsigned codePage) {
    const char* name = IconvName(codePage);
    ScopedHandle<IconvTraits> converter(name != nullptr ? iconv_open("UTF-8", name)
                                                        : IconvTraits::Invalid());
    if (!converter.IsValid()) return ConvertedText{std::string(bytes), false};
    std::string replacement;
    AppendUtf8(replacement, kReplacementCharacter);
    return Run(converter.Get(), bytes, replacement,
               [](const char*, std::size_t) { return std::size_t{1}; });
}

ShiftJisConverter::ShiftJisConverter() {
    iconv_t c = iconv_open("UTF-8", "CP932");
    if (IconvTraits::IsValid(c)) converter_ = c;
}

ShiftJisConverter::~ShiftJisConverter() {
    if (converter_ != nullptr) iconv_close(static_cast<iconv_t>(converter_));
}

ConvertedText ShiftJisConverter::ToUtf8(std::string_view bytes) {
    if (converter_ == nullptr) return ConvertedText{std::string(bytes), false};
    auto c = static_cast<iconv_t>(converter_);
    iconv(c, nullptr, nullptr, nullptr, nullptr);  // the initial state, as a fresh one
    std::string replacement;
    AppendUtf8(replacement, kReplacementCharacter);
    return Run(c, bytes, replacement, [](const char*, std::size_t) { return std::size_t{1}; });
}

ConvertedText Utf8ToMultiByte(std::string_view utf8, unsigned codePage) {
    const char* name = IconvName(codePage);
    ScopedHandle<IconvTraits> converter(name != nullptr ? iconv_open(name, "UTF-8")
                                                        : IconvTraits::Invalid());
    if (!converter.IsValid()) return ConvertedText{std::string(), false};
    return Run(converter.Get(), utf8, "?", [](const char* in, std::size_t left) {
        char32_t cp;
        std::size_t n = DecodeUtf8(in, left, &cp);
        return n == 0 ? std::size_t{1} : n;
    });
}

}  // namespace lm::platform
