// A file's lines for a diff as the file arrives in pieces: each kept line's
// compared text (the text ReadFileLines gives it: decoded by the file's mark,
// or as UTF-8 when the whole file is valid UTF-8 and else as code page 932,
// its line end's CR dropped, blanks taken out when they are ignored) hashed
// as it streams and interned, so that a file of any size costs the ids of
// its lines and the hashes of its distinct lines, never its text. What a
// piece leaves open is kept here: the rule's state, a CR that may end its
// line, the last bytes of a character, and for the undecided encoding the
// code page 932 hash of every kept line that is not plain ASCII, until the
// file turns out to be no UTF-8 (those lines then take that hash).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/diff/diff_lines.h"
#include "engine/diff/line_hash.h"
#include "support/codepage.h"

namespace lm {

class LineStream {
  public:
    // Starts the next file under rules: the id of each kept line is
    // appended to ids, equal lines (of every file of table) equal ids.
    void Start(const LineRules& rules, LineHashTable& table, std::vector<std::uint32_t>& ids);

    // The next piece of the file. Every piece but the last holds an even
    // number of bytes, and the first at least 4 unless it is the last (as
    // ReadPieces gives them with an even piece size). Throws std::bad_alloc.
    void Feed(const char* data, std::size_t size);

    // The file's last piece (maybe empty), and its last line.
    void Finish(const char* data, std::size_t size);

  private:
    enum class Text : std::uint8_t { kUtf8, kUndecided, kCodePage932, kUtf16Le, kUtf16Big };

    // Whether bytes are a well-formed run of UTF-8 so far, as IsValidUtf8
    // holds them, whatever the pieces.
    struct Utf8Check {
        unsigned need = 0;  // continuation bytes still to come
        unsigned char low = 0x80, high = 0xBF;
        bool valid = true;
        void Feed(const unsigned char* p, std::size_t n);
    };

    void Take(const char* data, std::size_t size, bool last);
    void Fragment(const unsigned char* p, std::size_t units, bool lineEnds);
    void Units(const unsigned char* p, std::size_t units, bool lineEnds);
    void Classify(const unsigned char* p, std::size_t units);
    void ClassifyUnit(std::uint32_t c);
    std::uint32_t UnitAt(const unsigned char* p, std::size_t i) const;
    void AddRaw(LineHasher& h, const unsigned char* p, std::size_t n) const;
    void AddDecoded(const unsigned char* p, std::size_t n, bool lineEnds);
    void Decode(const char* p, std::size_t n);
    void FlushDecode(bool all);
    void BecomeCodePage932();
    void EndLine();

    LineRules rules_;
    LineHashTable* table_ = nullptr;
    std::vector<std::uint32_t>* ids_ = nullptr;
    bool markKnown_ = false;
    Text text_ = Text::kUndecided;
    std::size_t unit_ = 1;  // bytes a unit
    bool classify_ = false;

    // The rule's state, and the line's so far.
    bool inBlock_ = false;
    bool hasComment_ = false;
    bool hasText_ = false;
    bool allBlank_ = true;
    bool lineComment_ = false;
    std::uint32_t pending_ = 0;  // a "/" (or "*" in a block) waiting for the unit after it
    std::uint8_t leading_ = 0;   // the first unit after blanks: 0 none yet, 1 comment, 2 other
    bool heldReturn_ = false;    // the fragment's last unit was a CR
    bool nonAscii_ = false;      // the line holds a byte of 0x80 or more

    LineHasher hash_;     // the line's text; code page 932 once the file is no UTF-8
    LineHasher hash932_;  // undecided: the line as code page 932, from its first non-ASCII byte
    std::string decode_;  // bytes of the line not yet decoded (code page 932, UTF-16)
    std::string decoded_;
    ShiftJisDecoder decoder932_;
    Utf8Check check_;
    // Undecided: the kept lines that are not plain ASCII, by index into
    // ids, with their code page 932 hashes.
    std::vector<std::pair<std::size_t, LineHash>> as932_;
};

}  // namespace lm
