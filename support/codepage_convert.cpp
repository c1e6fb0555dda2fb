// Single-byte code pages and UTF-8 are converted here, alike in both builds;
// Shift-JIS goes to the platform's tables.
#include <memory>

#include "support/codepage.h"
#include "support/codepage_convert_platform.h"
#include "support/utf8.h"

namespace lm {
namespace {

// Windows-1252 at 0x80-0x9F; the five bytes it leaves undefined map to the
// C1 controls of the same value, as MultiByteToWideChar maps them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

ConvertedText SingleByteToUtf8(std::string_view bytes, unsigned codePage) {
    ConvertedText result{std::string(), true};
    result.out.reserve(bytes.size());
    for (char c : bytes) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            result.out += c;
        } else if (codePage == kCodePageAscii) {
            AppendUtf8(result.out, kReplacementCharacter);
            result.complete = false;
        } else if (codePage == kCodePageWindows1252 && b < 0xA0) {
            AppendUtf8(result.out, kWindows1252High[b - 0x80]);
        } else {
            AppendUtf8(result.out, b);
        }
    }
    return result;
}

bool IsLeadByte932(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte932(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// A lead byte that no trail byte follows decodes alone, to U+FFFD: the
// platform's tables would take the byte after it (a dot, a separator) along,
// and a name would lose its extension or its folders.
ConvertedText ShiftJisToUtf8(std::string_view bytes, platform::ShiftJisConverter& converter) {
    ConvertedText result{std::string(), true};
    std::size_t start = 0;
    auto flush = [&](std::size_t end) {
        if (end == start) return;
        ConvertedText part = converter.ToUtf8(bytes.substr(start, end - start));
        result.out += part.out;
        result.complete = result.complete && part.complete;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!IsLeadByte932(static_cast<unsigned char>(bytes[i]))) continue;
        if (i + 1 < bytes.size() && IsTrailByte932(static_cast<unsigned char>(bytes[i + 1]))) {
            ++i;
            continue;
        }
        flush(i);
        AppendUtf8(result.out, kReplacementCharacter);
        result.complete = false;
        start = i + 1;
    }
    flush(bytes.size());
    return result;
}

}  // namespace

ConvertedText ToUtf8(std::string_view bytes, unsigned codePage) {
    switch (codePage) {
        case kCodePageUtf8: {
            ConvertedText result{std::string(), true};
            result.out = RepairUtf8(bytes, &result.complete);
            return result;
        }
        case kCodePageWindows1252:
        case kCodePageLatin1:
        case kCodePageAscii:
            return SingleByteToUtf8(bytes, codePage);
        case kCodePageShiftJis: {
            platform::ShiftJisConverter converter;
            return ShiftJisToUtf8(bytes, converter);
        }
        default: {
            // Any other code page that the system has (Windows has them all).
            ConvertedText converted = platform::MultiByteToUtf8(bytes, codePage);
            if (!converted.out.empty() || bytes.empty()) return converted;
            return ConvertedText{std::string(bytes), false};
        }
    }
}

ShiftJisDecoder::ShiftJisDecoder() = default;
ShiftJisDecoder::~ShiftJisDecoder() = default;
ShiftJisDecoder::ShiftJisDecoder(ShiftJisDecoder&&) noexcept = default;
ShiftJisDecoder& ShiftJisDecoder::operator=(ShiftJisDecoder&&) noexcept = default;

ConvertedText ShiftJisDecoder::ToUtf8(std::string_view bytes) {
    if (converter_ == nullptr) converter_ = std::make_unique<platform::ShiftJisConverter>();
    return ShiftJisToUtf8(bytes, *converter_);
}

ConvertedText Utf8ToSystem(std::string_view utf8) {
    ConvertedText result{std::string(), true};
    std::string repaired = RepairUtf8(utf8, &result.complete);
    if (SystemCodePage() == kCodePageUtf8) {
        result.out = std::move(repaired);
        return result;
    }
    ConvertedText converted = platform::Utf8ToMultiByte(repaired, SystemCodePage());
    converted.complete = converted.complete && result.complete;
    return converted;
}

}  // namespace lm
