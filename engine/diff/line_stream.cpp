// The classes follow ReadFileLines's (the count's rules unit by unit) one
// unit at a time, with what a unit needs to see after it held back: a "/"
// that may start a comment, a "*" that may end one, a CR that may end its
// line. Decoding splits a line's text only where the whole line's decoding
// would split it too: in UTF-16 after any unit but a high surrogate, in code
// page 932 after two bytes below 0x40, which neither a lead nor a trail byte
// can be.
#include "engine/diff/line_stream.h"

#include <cstring>
#include <string_view>

#include "support/byte_order_mark.h"
#include "support/codepage.h"
#include "support/utf8.h"

namespace lm {
namespace {

// Bytes of a long line held for decoding before a part is decoded.
constexpr std::size_t kDecodeChunk = 64 * 1024;

constexpr std::uint32_t kOddUnit = 0x10000;  // an odd last byte after a UTF-16 mark
constexpr std::uint32_t kNoComment = 0x20000;

bool IsBlank(std::uint32_t u) {
    return u == ' ' || u == '\t';
}

// The length of the run of ASCII bytes that p[0, n) starts with.
std::size_t AsciiPrefix(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        if ((w & 0x8080808080808080u) != 0) break;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

std::uint32_t CommentUnit(CountMode mode) {
    switch (mode) {
        case CountMode::kSemicolon:
            return ';';
        case CountMode::kApostrophe:
            return '\'';
        default:
            return kNoComment;
    }
}

}  // namespace

void LineStream::Utf8Check::Feed(const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n && valid) {
        unsigned char b = p[i];
        if (need == 0) {
            if (b < 0x80) {
                i += AsciiPrefix(p + i, n - i);
                continue;
            }
            low = 0x80;
            high = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                need = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                need = 2;
                if (b == 0xE0) low = 0xA0;   // no overlong form
                if (b == 0xED) high = 0x9F;  // no surrogate
            } else if (b >= 0xF0 && b <= 0xF4) {
                need = 3;
                if (b == 0xF0) low = 0x90;
                if (b == 0xF4) high = 0x8F;  // nothing past U+10FFFF
            } else {
                valid = false;
            }
        } else if (b < low || b > high) {
            valid = false;
        } else {
            --need;
            low = 0x80;
            high = 0xBF;
        }
        ++i;
    }
}

void LineStream::Start(const LineRules& rules, LineHashTable& table,
                       std::vector<std::uint32_t>& ids) {
    rules_ = rules;
    table_ = &table;
    ids_ = &ids;
    markKnown_ = false;
    text_ = Text::kUndecided;
    unit_ = 1;
    classify_ = rules.dropComments || rules.dropBlank;
    inBlock_ = false;
    hasComment_ = false;
    hasText_ = false;
    allBlank_ = true;
    lineComment_ = false;
    pending_ = 0;
    leading_ = 0;
    heldReturn_ = false;
    nonAscii_ = false;
    hash_.Start();
    decode_.clear();
    check_ = Utf8Check();
    as932_.clear();
}

void LineStream::Feed(const char* data, std::size_t size) {
    Take(data, size, false);
}

void LineStream::Finish(const char* data, std::size_t size) {
    Take(data, size, true);
}

std::uint32_t LineStream::UnitAt(const unsigned char* p, std::size_t i) const {
    if (unit_ == 1) return p[i];
    if (text_ == Text::kUtf16Big) return static_cast<std::uint32_t>(p[2 * i] << 8 | p[2 * i + 1]);
    return static_cast<std::uint32_t>(p[2 * i] | p[2 * i + 1] << 8);
}

void LineStream::Take(const char* data, std::size_t size, bool last) {
    const auto* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    if (!markKnown_) {
        markKnown_ = true;
        ByteOrderMark mark = ByteOrderMarkOf(data, size);
        if (mark == ByteOrderMark::kUtf16Le || mark == ByteOrderMark::kUtf16Be) {
            text_ = mark == ByteOrderMark::kUtf16Be ? Text::kUtf16Big : Text::kUtf16Le;
            unit_ = 2;
        } else if (mark == ByteOrderMark::kUtf8) {
            text_ = Text::kUtf8;
        }
        p += ByteOrderMarkSize(mark);
    }
    const std::size_t units = static_cast<std::size_t>(end - p) / unit_;
    const unsigned char* unitsEnd = p + units * unit_;
    while (p < unitsEnd) {
        const unsigned char* lineFeed = nullptr;
        if (unit_ == 1) {
            lineFeed = static_cast<const unsigned char*>(
                std::memchr(p, '\n', static_cast<std::size_t>(unitsEnd - p)));
        } else {
            for (const unsigned char* q = p; q < unitsEnd; q += 2) {
                if (UnitAt(q, 0) == '\n') {
                    lineFeed = q;
                    break;
                }
            }
        }
        if (lineFeed == nullptr) {
            Fragment(p, static_cast<std::size_t>(unitsEnd - p) / unit_, false);
            break;
        }
        Fragment(p, static_cast<std::size_t>(lineFeed - p) / unit_, true);
        EndLine();
        p = lineFeed + unit_;
    }
    if (!last) return;
    // The last line, which no line feed ends: a CR held at its end is text.
    if (heldReturn_) {
        heldReturn_ = false;
        static const unsigned char kReturn[3][2] = {{'\r', 0}, {'\r', 0}, {0, '\r'}};
        int form = unit_ == 1 ? 0 : text_ == Text::kUtf16Big ? 2 : 1;
        Units(kReturn[form], 1, false);
    }
    if (unitsEnd < end) {
        if (classify_) ClassifyUnit(kOddUnit);
        decode_.push_back(static_cast<char>(*unitsEnd));
    }
    EndLine();
}

// A part of a line up to a line feed (lineEnds) or to the end of a piece:
// a CR that ends the line is no text, and one at the end of a piece waits
// for what follows it.
void LineStream::Fragment(const unsigned char* p, std::size_t units, bool lineEnds) {
    if (heldReturn_) {
        if (units == 0) {
            heldReturn_ = !lineEnds;  // a line feed next: it ended the line
            return;
        }
        heldReturn_ = false;
        static const unsigned char kReturn[3][2] = {{'\r', 0}, {'\r', 0}, {0, '\r'}};
        int form = unit_ == 1 ? 0 : text_ == Text::kUtf16Big ? 2 : 1;
        Units(kReturn[form], 1, false);
    }
    if (units > 0 && UnitAt(p, units - 1) == '\r') {
        --units;
        heldReturn_ = !lineEnds;
    }
    Units(p, units, lineEnds);
}

void LineStream::Units(const unsigned char* p, std::size_t units, bool lineEnds) {
    if (units == 0) return;
    if (classify_) Classify(p, units);
    switch (text_) {
        case Text::kUtf8:
            AddRaw(hash_, p, units);
            return;
        case Text::kUtf16Le:
        case Text::kUtf16Big:
            AddDecoded(p, 2 * units, lineEnds);
            return;
        case Text::kUndecided:
            check_.Feed(p, units);
            if (!check_.valid) {
                BecomeCodePage932();
                break;
            }
            if (!nonAscii_) {
                std::size_t ascii = AsciiPrefix(p, units);
                AddRaw(hash_, p, ascii);
                if (ascii == units) return;
                // Both readings of the line agree up to its first non-ASCII byte.
                hash932_ = hash_;
                nonAscii_ = true;
                AddRaw(hash_, p + ascii, units - ascii);
                AddDecoded(p + ascii, units - ascii, lineEnds);
                return;
            }
            AddRaw(hash_, p, units);
            AddDecoded(p, units, lineEnds);
            return;
        case Text::kCodePage932:
            break;
    }
    if (!nonAscii_) {
        std::size_t ascii = AsciiPrefix(p, units);
        AddRaw(hash_, p, ascii);
        if (ascii == units) return;
        nonAscii_ = true;
        p += ascii;
        units -= ascii;
    }
    AddDecoded(p, units, lineEnds);
}

void LineStream::Classify(const unsigned char* p, std::size_t units) {
    for (std::size_t i = 0; i < units; ++i) ClassifyUnit(UnitAt(p, i));
}

void LineStream::ClassifyUnit(std::uint32_t c) {
    if (!IsBlank(c)) allBlank_ = false;
    if (rules_.mode != CountMode::kCStyle) {
        if (leading_ == 0 && !IsBlank(c)) leading_ = c == CommentUnit(rules_.mode) ? 1 : 2;
        return;
    }
    if (lineComment_) return;
    if (pending_ == '/') {
        pending_ = 0;
        if (c == '/') {
            hasComment_ = true;
            lineComment_ = true;
            return;
        }
        if (c == '*') {
            hasComment_ = true;
            inBlock_ = true;
            return;
        }
        hasText_ = true;  // the "/" was text
    } else if (pending_ == '*') {
        pending_ = 0;
        if (c == '/') {
            inBlock_ = false;
            return;
        }
    }
    if (inBlock_) {
        if (c == '*') pending_ = '*';
        return;
    }
    if (c == '/') {
        pending_ = '/';
        return;
    }
    if (!IsBlank(c) && c != '*') hasText_ = true;
}

void LineStream::AddRaw(LineHasher& h, const unsigned char* p, std::size_t n) const {
    const char* text = reinterpret_cast<const char*>(p);
    if (!rules_.ignoreBlanks) {
        h.Add(text, n);
        return;
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != ' ' && text[i] != '\t') continue;
        h.Add(text + run, i - run);
        run = i + 1;
    }
    h.Add(text + run, n - run);
}

// The part of a line that its line feed ends, with nothing held before it,
// is decoded where it lies; other parts wait in decode_.
void LineStream::AddDecoded(const unsigned char* p, std::size_t n, bool lineEnds) {
    if (lineEnds && decode_.empty()) {
        Decode(reinterpret_cast<const char*>(p), n);
        return;
    }
    decode_.append(reinterpret_cast<const char*>(p), n);
    if (decode_.size() >= kDecodeChunk) FlushDecode(false);
}

void LineStream::Decode(const char* p, std::size_t n) {
    if (n == 0) return;
    bool complete = true;
    if (unit_ == 2) {
        decoded_ = Utf16ToUtf8(p, n, text_ == Text::kUtf16Big, &complete);
    } else {
        decoded_ = decoder932_.ToUtf8(std::string_view(p, n)).out;
    }
    LineHasher& target = text_ == Text::kUndecided ? hash932_ : hash_;
    AddRaw(target, reinterpret_cast<const unsigned char*>(decoded_.data()), decoded_.size());
}

// Decodes what decode_ holds into the line's hash: all of it, or what ends
// where the whole line's decoding splits too.
void LineStream::FlushDecode(bool all) {
    std::size_t cut = decode_.size();
    const auto* b = reinterpret_cast<const unsigned char*>(decode_.data());
    if (!all && unit_ == 2) {
        cut &= ~std::size_t{1};
        if (cut >= 2 && UnitAt(b + cut - 2, 0) >= 0xD800 && UnitAt(b + cut - 2, 0) <= 0xDBFF)
            cut -= 2;
    } else if (!all) {
        while (cut >= 2 && !(b[cut - 1] < 0x40 && b[cut - 2] < 0x40)) --cut;
        if (cut < 2) cut = 0;
    }
    if (cut == 0) return;
    Decode(decode_.data(), cut);
    decode_.erase(0, cut);
}

// The file is no UTF-8: every line reads as code page 932, the kept ones
// before this one too.
void LineStream::BecomeCodePage932() {
    text_ = Text::kCodePage932;
    if (nonAscii_) hash_ = hash932_;
    for (const auto& line : as932_) (*ids_)[line.first] = table_->Intern(line.second);
    as932_ = std::vector<std::pair<std::size_t, LineHash>>();
}

void LineStream::EndLine() {
    if (text_ == Text::kUndecided && check_.need != 0) {
        check_.valid = false;  // a character cut short by the line's end
        BecomeCodePage932();
    }
    check_.need = 0;
    FlushDecode(true);
    bool comment = false;
    bool blank = false;
    if (classify_) {
        if (rules_.mode == CountMode::kCStyle) {
            if (pending_ == '/') hasText_ = true;
            comment = hasComment_ && !hasText_;
            blank = !hasComment_ && allBlank_;
        } else {
            comment = leading_ == 1;
            blank = allBlank_;
        }
    }
    bool kept = !(comment && rules_.dropComments) && !(blank && rules_.dropBlank);
    if (kept) {
        ids_->push_back(table_->Intern(hash_.Finish()));
        if (text_ == Text::kUndecided && nonAscii_)
            as932_.emplace_back(ids_->size() - 1, hash932_.Finish());
    }
    hash_.Start();
    nonAscii_ = false;
    hasComment_ = inBlock_;
    hasText_ = false;
    allBlank_ = true;
    lineComment_ = false;
    pending_ = 0;
    leading_ = 0;
}

}  // namespace lm
