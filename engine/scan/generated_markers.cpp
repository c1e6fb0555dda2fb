// The search takes the first lines of a text in place when they are bytes,
// and looks for anchors rather than for every marker at every position: a
// marker that holds the word "generated" is looked for where that word
// stands (the letter g is rare in code, and memchr finds it fast), and any
// other at its rarest character. What a piece ends in is kept, in lower
// case, to join it to the next; UTF-16 units are folded into a small buffer
// first. Measured on generated C files (tools/bench_whole_run.py's), a look
// at each letter of the first lines cost 15 % of a whole count with -c -b.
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
constexpr char kWord[] = "generated";
constexpr std::size_t kWordLength = sizeof kWord - 1;
constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

// Each marker text of the table in lower case, with the bit it sets and
// where it is looked for.
struct Needle {
    char text[kMaxMarker];
    std::size_t length;
    std::uint64_t bit;
    std::uint64_t need;  // the bits that make the file generated, with this one
    std::size_t word;    // where "generated" stands in it, or kNoOffset
    std::size_t anchor;  // otherwise its rarest character's place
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

constexpr bool IsCommon(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '.';
}

constexpr Needle MakeNeedle(const char* text, std::uint64_t bit, std::uint64_t need) {
    Needle n{};
    while (text[n.length] != '\0') {
        n.text[n.length] = Lower(text[n.length]);
        ++n.length;
    }
    n.bit = bit;
    n.need = need;
    n.word = kNoOffset;
    for (std::size_t i = 0; i + kWordLength <= n.length && n.word == kNoOffset; ++i) {
        bool same = true;
        for (std::size_t k = 0; k < kWordLength; ++k) same = same && n.text[i + k] == kWord[k];
        if (same) n.word = i;
    }
    n.anchor = 0;
    for (std::size_t i = 0; i < n.length; ++i) {
        if (!IsCommon(n.text[i])) {
            n.anchor = i;
            break;
        }
    }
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
        if (n.length == 0 || n.length >= kMaxMarker || n.length > 64) return false;
        for (std::size_t i = 0; i < n.length; ++i) {
            if (n.text[i] == '\n' || static_cast<unsigned char>(n.text[i]) >= 0x80) return false;
        }
    }
    return true;
}
// A marker is ASCII on one line, so it never spans two lines or folds
// into another byte, and the kept end of a piece holds any of it.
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

// Whether p[0, n) is needle[0, n), ASCII case ignored in p.
bool SameFolded(const char* p, const char* needle, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        if (kFold.to[static_cast<unsigned char>(p[i])] != needle[i]) return false;
    }
    return true;
}

// Calls at(p) for each place in text[0, n) that holds c or, for a letter,
// its capital; stops when at returns true.
template <typename At>
void EachPlaceOf(const char* text, std::size_t n, char c, At at) {
    char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    for (char x : {c, upper}) {
        const char* p = text;
        const char* end = text + n;
        while (p < end) {
            const void* hit = std::memchr(p, x, static_cast<std::size_t>(end - p));
            if (hit == nullptr) break;
            p = static_cast<const char*>(hit);
            if (at(p)) return;
            ++p;
        }
        if (upper == c) return;
    }
}

}  // namespace

std::size_t MarkerSearch::LongestMarker() {
    std::size_t longest = 0;
    for (const Needle& n : kNeedles) longest = n.length > longest ? n.length : longest;
    return longest;
}

void MarkerSearch::Mark(std::uint64_t bit, std::uint64_t need) {
    seen_ |= bit;
    if ((seen_ & need) == need) found_ = true;
}

void MarkerSearch::Search(const char* text, std::size_t n) {
    const char* end = text + n;
    // The markers that hold the word, where it stands.
    EachPlaceOf(text, n, kWord[0], [&](const char* g) {
        if (static_cast<std::size_t>(end - g) < kWordLength ||
            !SameFolded(g + 1, kWord + 1, kWordLength - 1))
            return false;
        for (const Needle& needle : kNeedles) {
            if (needle.word == kNoOffset || (seen_ & needle.bit) != 0) continue;
            if (static_cast<std::size_t>(g - text) < needle.word) continue;
            const char* start = g - needle.word;
            if (static_cast<std::size_t>(end - start) < needle.length) continue;
            if (SameFolded(start, needle.text, needle.length)) Mark(needle.bit, needle.need);
        }
        return found_;
    });
    for (const Needle& needle : kNeedles) {
        if (found_) return;
        if (needle.word != kNoOffset || (seen_ & needle.bit) != 0) continue;
        EachPlaceOf(text, n, needle.text[needle.anchor], [&](const char* a) {
            if (static_cast<std::size_t>(a - text) < needle.anchor) return false;
            const char* start = a - needle.anchor;
            if (static_cast<std::size_t>(end - start) < needle.length ||
                !SameFolded(start, needle.text, needle.length))
                return false;
            Mark(needle.bit, needle.need);
            return true;
        });
    }
}

// A marker that the pieces' border cuts: the kept end of the last piece
// and the start of this one, joined. Any marker wholly on one side was
// looked for there.
void MarkerSearch::SearchJoin(const char* folded, std::size_t n) {
    std::size_t take = n < kKeep ? n : kKeep;
    std::memcpy(kept_ + keptSize_, folded, take);
    Search(kept_, keptSize_ + take);
}

void MarkerSearch::Keep(const char* folded, std::size_t n) {
    // The join's buffer holds the kept units and as many again.
    if (n >= kKeep) {
        std::memcpy(kept_, folded + n - kKeep, kKeep);
        keptSize_ = kKeep;
        return;
    }
    std::size_t drop = keptSize_ + n > kKeep ? keptSize_ + n - kKeep : 0;
    std::memmove(kept_, kept_ + drop, keptSize_ - drop);
    keptSize_ -= drop;
    std::memcpy(kept_ + keptSize_, folded, n);
    keptSize_ += n;
}

void MarkerSearch::Take(const char* data, std::size_t units, TextUnits kind) {
    if (kind == TextUnits::kBytes) {
        // In place; only the join needs its start and end in lower case.
        if (keptSize_ > 0) {
            char head[kKeep];
            std::size_t n = units < kKeep ? units : kKeep;
            for (std::size_t i = 0; i < n; ++i)
                head[i] = kFold.to[static_cast<unsigned char>(data[i])];
            SearchJoin(head, n);
        }
        if (!found_) Search(data, units);
        // After the last line looked at, no piece is joined to this one.
        if (linesDone_ || found_) return;
        char tail[kKeep];
        std::size_t n = units < kKeep ? units : kKeep;
        for (std::size_t i = 0; i < n; ++i)
            tail[i] = kFold.to[static_cast<unsigned char>(data[units - n + i])];
        Keep(tail, n);
        return;
    }
    const auto* u = reinterpret_cast<const unsigned char*>(data);
    bool little = kind == TextUnits::kUtf16Le;
    char folded[kChunk];
    for (std::size_t at = 0; at < units && !found_;) {
        std::size_t n = units - at < kChunk ? units - at : kChunk;
        for (std::size_t k = 0; k < n; ++k) {
            const unsigned char* p = u + 2 * (at + k);
            unsigned unit = little ? (p[0] | unsigned{p[1]} << 8) : (unsigned{p[0]} << 8 | p[1]);
            // A unit beyond ASCII is in no marker.
            folded[k] = unit < 0x80 ? kFold.to[unit] : '\x80';
        }
        if (keptSize_ > 0) SearchJoin(folded, n);
        if (!found_) Search(folded, n);
        Keep(folded, n);
        at += n;
    }
}

bool MarkerSearch::Feed(const char* data, std::size_t units, TextUnits kind) {
    if (found_ || linesDone_) return false;
    // The units up to the line feed that ends the last line looked at.
    std::size_t take = units;
    if (kind == TextUnits::kBytes) {
        // Whole stretches while they hold too few line feeds (a vector
        // count), then byte by byte to the one that ends the lines.
        std::size_t at = 0;
        for (std::size_t stretch : {std::size_t{256}, std::size_t{32}}) {
            while (units - at > stretch) {
                std::size_t n = CountByte(data + at, stretch, '\n');
                if (lineFeeds_ + n >= kMarkerLines) break;
                lineFeeds_ += n;
                at += stretch;
            }
        }
        for (; at < units; ++at) {
            if (data[at] == '\n' && ++lineFeeds_ == kMarkerLines) {
                take = at + 1;
                linesDone_ = true;
                break;
            }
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
    if (take > 0) Take(data, take, kind);
    return !found_ && !linesDone_;
}

bool HasGeneratedMarker(const char* data, std::size_t units, TextUnits kind) {
    MarkerSearch search;
    search.Feed(data, units, kind);
    return search.Found();
}

}  // namespace lm
