#include "engine/scan/generated_markers.h"

#include <array>
#include <cstring>

#include "engine/scan/generated_code.h"

namespace lm {
namespace {

constexpr char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

constexpr std::size_t kMaxMarker = 48;

// Each marker text of the table in lower case, with the bit it sets.
struct Needle {
    char text[kMaxMarker];
    std::size_t length;
    std::uint64_t bit;
    std::uint64_t need;  // the bits that make the file generated, with this one
};

constexpr std::size_t CountNeedles() {
    std::size_t n = 0;
    for (const GeneratedRow& row : kGeneratedRows) {
        if (row.sign == GeneratedSign::kMarker) n += 1;
        if (row.sign == GeneratedSign::kMarkerPair) n += 2;
    }
    return n;
}

constexpr std::size_t kNeedleCount = CountNeedles();
static_assert(kNeedleCount <= 64, "one bit of a mask for each marker text");

constexpr Needle MakeNeedle(const char* text, std::uint64_t bit, std::uint64_t need) {
    Needle n{};
    while (text[n.length] != '\0') {
        n.text[n.length] = Lower(text[n.length]);
        ++n.length;
    }
    n.bit = bit;
    n.need = need;
    return n;
}

constexpr std::array<Needle, kNeedleCount> MakeNeedles() {
    std::array<Needle, kNeedleCount> needles = {};
    std::size_t i = 0;
    for (const GeneratedRow& row : kGeneratedRows) {
        if (row.sign == GeneratedSign::kMarker) {
            std::uint64_t bit = std::uint64_t{1} << i;
            needles[i] = MakeNeedle(row.text, bit, bit);
            ++i;
        } else if (row.sign == GeneratedSign::kMarkerPair) {
            std::uint64_t both = std::uint64_t{3} << i;
            needles[i] = MakeNeedle(row.text, std::uint64_t{1} << i, both);
            needles[i + 1] = MakeNeedle(row.also, std::uint64_t{1} << (i + 1), both);
            i += 2;
        }
    }
    return needles;
}

constexpr std::array<Needle, kNeedleCount> kNeedles = MakeNeedles();

constexpr bool NeedlesFit() {
    for (const Needle& n : kNeedles) {
        if (n.length == 0 || n.length >= kMaxMarker) return false;
        for (std::size_t i = 0; i < n.length; ++i) {
            if (n.text[i] == '\n' || static_cast<unsigned char>(n.text[i]) >= 0x80) return false;
        }
    }
    return true;
}
// A marker is ASCII on one line, so it never spans two lines or folds
// into another byte.
static_assert(NeedlesFit());

struct FoldTable {
    char to[256];
};

constexpr FoldTable MakeFold() {
    FoldTable t{};
    for (int i = 0; i < 256; ++i) t.to[i] = Lower(static_cast<char>(i));
    return t;
}

constexpr FoldTable kFold = MakeFold();

bool Contains(const char* hay, std::size_t n, const Needle& needle) {
    if (needle.length > n) return false;
    const char* last = hay + (n - needle.length);
    for (const char* p = hay; p <= last; ++p) {
        p = static_cast<const char*>(
            std::memchr(p, needle.text[0], static_cast<std::size_t>(last - p) + 1));
        if (p == nullptr) return false;
        if (std::memcmp(p + 1, needle.text + 1, needle.length - 1) == 0) return true;
    }
    return false;
}

}  // namespace

std::size_t MarkerSearch::LongestMarker() {
    std::size_t longest = 0;
    for (const Needle& n : kNeedles) longest = n.length > longest ? n.length : longest;
    return longest;
}

void MarkerSearch::Search() {
    for (const Needle& n : kNeedles) {
        if ((seen_ & n.bit) != 0 || !Contains(folded_, used_, n)) continue;
        seen_ |= n.bit;
        if ((seen_ & n.need) == n.need) found_ = true;
    }
    // What may begin a marker that the next units complete stays.
    if (used_ > kKeep) {
        std::memmove(folded_, folded_ + used_ - kKeep, kKeep);
        used_ = kKeep;
    }
}

void MarkerSearch::Append(const char* data, std::size_t units, TextUnits kind) {
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    std::size_t i = 0;
    while (i < units && !found_) {
        std::size_t room = sizeof folded_ - used_;
        std::size_t n = units - i < room ? units - i : room;
        char* out = folded_ + used_;
        if (kind == TextUnits::kBytes) {
            for (std::size_t k = 0; k < n; ++k) out[k] = kFold.to[u[i + k]];
        } else {
            bool little = kind == TextUnits::kUtf16Le;
            for (std::size_t k = 0; k < n; ++k) {
                const unsigned char* p = u + 2 * (i + k);
                unsigned unit = little ? (p[0] | p[1] << 8) : (p[0] << 8 | p[1]);
                // A unit beyond ASCII is in no marker.
                out[k] = unit < 0x80 ? kFold.to[unit] : '\x80';
            }
        }
        used_ += n;
        i += n;
        if (used_ == sizeof folded_) Search();
    }
}

bool MarkerSearch::Feed(const char* data, std::size_t units, TextUnits kind) {
    if (found_ || linesDone_) return false;
    // The units up to the last line feed that ends a line of those looked at.
    std::size_t take = units;
    if (kind == TextUnits::kBytes) {
        const char* p = data;
        const char* end = data + units;
        while (lineFeeds_ < kMarkerLines && p < end) {
            const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
            if (lf == nullptr) break;
            p = static_cast<const char*>(lf) + 1;
            ++lineFeeds_;
        }
        if (lineFeeds_ == kMarkerLines) {
            take = static_cast<std::size_t>(p - data);
            linesDone_ = true;
        }
    } else {
        std::uint16_t lineFeed = kind == TextUnits::kUtf16Le ? 0x000A : 0x0A00;
        for (std::size_t i = 0; i < units; ++i) {
            std::uint16_t unit;
            std::memcpy(&unit, data + 2 * i, 2);
            if (unit == lineFeed && ++lineFeeds_ == kMarkerLines) {
                take = i + 1;
                linesDone_ = true;
                break;
            }
        }
    }
    Append(data, take, kind);
    if (linesDone_ && !found_) Search();
    return !found_ && !linesDone_;
}

bool MarkerSearch::Found() {
    if (!found_ && !linesDone_) Search();
    return found_;
}

bool HasGeneratedMarker(const char* data, std::size_t units, TextUnits kind) {
    MarkerSearch search;
    search.Feed(data, units, kind);
    return search.Found();
}

}  // namespace lm
