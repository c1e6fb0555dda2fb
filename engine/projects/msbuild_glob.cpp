#include "engine/projects/msbuild_glob.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <set>
#include <utility>

#include "support/codepage.h"
#include "support/dir_list.h"
#include "support/text.h"
#include "support/threads.h"

namespace lm {
namespace {

// The byte length of the character at text[at], never past size and never 0.
std::size_t CharLength(const std::string& text, std::size_t at) {
    std::size_t n = static_cast<std::size_t>(NextChar(text.c_str() + at) - (text.c_str() + at));
    if (n == 0) n = 1;
    return std::min(n, text.size() - at);
}

// The same in a text that a NUL follows.
std::size_t CharLength(std::string_view text, std::size_t at) {
    std::size_t n = static_cast<std::size_t>(NextChar(text.data() + at) - (text.data() + at));
    if (n == 0) n = 1;
    return std::min(n, text.size() - at);
}

bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte an escape at itemPath[at] == '%' stands for, or -1.
int EscapedByte(std::string_view itemPath, std::size_t at) {
    if (at + 2 >= itemPath.size()) return -1;
    int hi = HexValue(itemPath[at + 1]);
    int lo = HexValue(itemPath[at + 2]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The characters of a name: single bytes compare without ASCII case.
bool SameChar(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() == 1) return AsciiUpper(a[0]) == AsciiUpper(b[0]);
    return a == b;
}

struct Token {
    enum Kind { kChar, kOne, kAny } kind;
    std::string text;  // kChar: the character's bytes
};

struct Segment {
    bool recursive = false;  // "**"
    bool wildcard = false;   // has a "*" or "?"
    bool illegal = false;    // "**" together with other characters
    std::vector<Token> tokens;
    std::string literal;  // the name unescaped
};

// Splits an item path into its names at whole-character separators; a leading
// separator gives an empty first name, other empty names are dropped. A
// path (isPattern false) has no wildcards and no escapes: every byte is
// its own.
std::vector<Segment> ParseItemPath(std::string_view itemPath, bool isPattern = true) {
    std::string text(itemPath);
    std::vector<Segment> segments;
    Segment current;
    bool any = false;
    auto finish = [&](bool atStart) {
        if (any || atStart) {
            if (current.tokens.size() == 2 && current.tokens[0].kind == Token::kAny &&
                current.tokens[1].kind == Token::kAny) {
                current.recursive = true;
            } else {
                // Two stars in a row inside a name: MSBuild rejects the item path.
                for (std::size_t i = 1; i < current.tokens.size(); ++i) {
                    if (current.tokens[i].kind == Token::kAny &&
                        current.tokens[i - 1].kind == Token::kAny) {
                        current.illegal = true;
                    }
                }
            }
            segments.push_back(std::move(current));
        }
        current = Segment();
        any = false;
    };
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = CharLength(text, at);
        char c = text[at];
        if (n == 1 && IsSlash(c)) {
            finish(at == 0);
            ++at;
            continue;
        }
        any = true;
        int escaped = isPattern && n == 1 && c == '%' ? EscapedByte(text, at) : -1;
        if (escaped >= 0) {
            current.tokens.push_back(
                Token{Token::kChar, std::string(1, static_cast<char>(escaped))});
            current.literal += static_cast<char>(escaped);
            at += 3;
            continue;
        }
        if (isPattern && n == 1 && (c == '*' || c == '?')) {
            current.tokens.push_back(Token{c == '*' ? Token::kAny : Token::kOne, std::string()});
            current.wildcard = true;
        } else {
            current.tokens.push_back(Token{Token::kChar, text.substr(at, n)});
        }
        current.literal.append(text, at, n);
        at += n;
    }
    finish(false);
    // MSBuild's "*.*" takes names without a dot as well.
    for (Segment& s : segments) {
        if (s.tokens.size() == 3 && s.tokens[0].kind == Token::kAny &&
            s.tokens[1].kind == Token::kChar && s.tokens[1].text == "." &&
            s.tokens[2].kind == Token::kAny) {
            s.tokens.erase(s.tokens.begin() + 1, s.tokens.end());
        }
    }
    return segments;
}

// Matches a name character by character, in place: a directory of 300 000
// names is matched without taking any of them apart.
bool MatchName(const Segment& pattern, const std::string& name) {
    std::string_view text(name);
    if (!pattern.wildcard) {
        const std::string& literal = pattern.literal;
        std::size_t a = 0;
        std::size_t b = 0;
        while (a < literal.size() && b < name.size()) {
            std::size_t na = CharLength(literal, a);
            std::size_t nb = CharLength(name, b);
            if (!SameChar(std::string_view(literal).substr(a, na), text.substr(b, nb)))
                return false;
            a += na;
            b += nb;
        }
        return a == literal.size() && b == name.size();
    }
    const std::vector<Token>& p = pattern.tokens;
    std::size_t pi = 0, ci = 0, starP = std::string::npos, starC = 0;
    while (ci < name.size()) {
        std::size_t n = CharLength(name, ci);
        if (pi < p.size() &&
            (p[pi].kind == Token::kOne ||
             (p[pi].kind == Token::kChar && SameChar(p[pi].text, text.substr(ci, n))))) {
            ++pi;
            ci += n;
        } else if (pi < p.size() && p[pi].kind == Token::kAny) {
            starP = pi++;
            starC = ci;
        } else if (starP != std::string::npos) {
            pi = starP + 1;
            starC += CharLength(name, starC);
            ci = starC;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi].kind == Token::kAny) ++pi;
    return pi == p.size();
}

// The first name of an absolute path: "" (after a leading separator) or a drive.
bool IsRoot(const std::string& name) {
    return name.empty() || (name.size() == 2 && name[1] == ':');
}

// Drops "." names and lets "x\.." cancel; a ".." with nothing to cancel
// (or after a wildcard) stays.
std::vector<Segment> Canonical(std::vector<Segment> segments) {
    std::vector<Segment> out;
    for (Segment& s : segments) {
        if (!s.wildcard && !s.recursive && s.literal == ".") continue;
        if (!s.wildcard && !s.recursive && s.literal == ".." && !out.empty() &&
            !out.back().wildcard && !out.back().recursive && out.back().literal != ".." &&
            !(out.size() == 1 && IsRoot(out.back().literal))) {
            out.pop_back();
            continue;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Pattern names against literal path names; "**" takes any number of them.
bool MatchSegments(const std::vector<Segment>& pattern, const std::vector<Segment>& path) {
    // reach[j]: the pattern so far matches the first j names of the path.
    std::vector<char> reach(path.size() + 1, 0);
    reach[0] = 1;
    for (const Segment& p : pattern) {
        std::vector<char> next(path.size() + 1, 0);
        for (std::size_t j = 0; j <= path.size(); ++j) {
            if (!reach[j]) continue;
            if (p.recursive) {
                for (std::size_t k = j; k <= path.size(); ++k) next[k] = 1;
                break;
            }
            if (j < path.size() && MatchName(p, path[j].literal)) next[j + 1] = 1;
        }
        reach.swap(next);
    }
    return reach[path.size()] != 0;
}

bool IsAbsoluteItemPath(std::string_view itemPath) {
    if (!itemPath.empty() && IsSlash(itemPath[0])) return true;
    char c = itemPath.size() >= 2 ? AsciiUpper(itemPath[0]) : '\0';
    return c >= 'A' && c <= 'Z' && itemPath[1] == ':';
}

// The item path's names joined to the base's (unless it is absolute), for
// comparing paths that are written from different places.
std::vector<Segment> Anchored(const std::vector<Segment>& base, std::string_view itemPath,
                              bool isPattern) {
    std::vector<Segment> whole;
    std::vector<Segment> own = ParseItemPath(itemPath, isPattern);
    if (!IsAbsoluteItemPath(itemPath)) {
        whole = base;
    } else if (IsSlash(itemPath[0]) && !base.empty() && base[0].literal.size() == 2 &&
               base[0].literal[1] == ':') {
        whole.push_back(base[0]);  // "\x" is on the base's drive
        own.erase(own.begin());
    }
    for (Segment& s : own) whole.push_back(std::move(s));
    return Canonical(std::move(whole));
}

bool IsIllegal(std::string_view itemPath, const std::vector<Segment>& segments) {
    if (itemPath.find("...") != std::string_view::npos) return true;
    std::size_t colon = itemPath.find(':');
    if (colon != std::string_view::npos && colon != 1) return true;
    for (const Segment& s : segments) {
        if (s.illegal) return true;
    }
    return false;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    std::string out = dir;
    const char* end = out.c_str() + out.size();
    const char* last = PrevChar(out.c_str(), end);
    if (last != end - 1 || !IsSlash(*last)) out += NativeSeparator();
    out += name;
    return out;
}

// Matches a pattern below a directory on a pool of threads that share a
// queue of directories still to list: a "src\**\*.c" over 300 000 files
// spends its time listing directories, which threads do side by side.
// Every (directory, pattern position) is visited once, so a directory that
// two branches of a pattern reach is listed once for each position only.
class Walk {
  public:
    // The paths one thread found, in no order, each with a NUL after it.
    struct Found {
        PathStore store;
        std::vector<std::string_view> paths;
        std::string path;  // the one being made

        void Add(const std::string& dir, const std::string& name) {
            path.assign(dir).append(name);
            paths.emplace_back(store.Add(path.data(), path.size()), path.size());
        }
    };

    // found: a list for each thread.
    Walk(const std::vector<Segment>& pattern, std::deque<Found>& found)
        : pattern_(pattern), perWorker_(found) {}

    // Matches the pattern below nativeDir, whose path as written is
    // `written` (empty, or ending in "\"), on up to `threads` threads.
    void Run(const std::string& nativeDir, const std::string& written, unsigned threads) {
        Push(Step{nativeDir, written, 0});
        if (threads < 1) threads = 1;
        perWorker_.resize(threads);
        RunOnThreads(threads, &Walk::Worker, this);
    }

  private:
    struct Step {
        std::string nativeDir;
        std::string written;
        std::size_t index;
    };

    static void Worker(void* context, unsigned worker) {
        static_cast<Walk*>(context)->Work(worker);
    }

    // Takes steps until none is queued and none is being taken (a step being
    // taken may queue more).
    void Work(unsigned worker) {
        Found& found = perWorker_[worker];
        std::vector<DirEntry> entries;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return !queue_.empty() || busy_ == 0; });
            if (queue_.empty()) break;
            Step step = std::move(queue_.back());
            queue_.pop_back();
            ++busy_;
            lock.unlock();
            Take(step, entries, found);
            lock.lock();
            --busy_;
            if (busy_ == 0 && queue_.empty()) wake_.notify_all();
        }
    }

    void Push(Step step) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!visited_.insert({step.written, step.index}).second) return;
        queue_.push_back(std::move(step));
        wake_.notify_one();
    }

    void Take(const Step& step, std::vector<DirEntry>& entries, Found& found) {
        const Segment& s = pattern_[step.index];
        bool last = step.index + 1 == pattern_.size();
        if (s.recursive) {
            Push(Step{step.nativeDir, step.written, step.index + 1});
            List(step.nativeDir, entries);
            for (const DirEntry& e : entries) {
                if (e.directory && !e.link) {
                    Push(Step{Join(step.nativeDir, e.name), step.written + e.name + '\\',
                              step.index});
                }
            }
            return;
        }
        List(step.nativeDir, entries);
        for (const DirEntry& e : entries) {
            if (!MatchName(s, e.name)) continue;
            if (last && !e.directory) found.Add(step.written, e.name);
            if (!last && e.directory)
                Push(Step{Join(step.nativeDir, e.name), step.written + e.name + '\\',
                          step.index + 1});
        }
    }

    static void List(const std::string& nativeDir, std::vector<DirEntry>& entries) {
        if (ListDirectory(nativeDir, entries) != ListOutcome::kListed) entries.clear();
    }

    const std::vector<Segment>& pattern_;
    std::deque<Found>& perWorker_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Step> queue_;
    unsigned busy_ = 0;
    std::set<std::pair<std::string, std::size_t>> visited_;
};

// Appends the form in which paths compare as Windows compares them; a NUL
// follows text.
void FoldInto(std::string_view text, std::string& out) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t n = CharLength(text, at);
        if (n == 1 && static_cast<unsigned char>(text[at]) >= 0x80) {
            // A byte of its own that could lead a character: marked, so that
            // with a "/" after it it never reads as the character it and a
            // "\" would make (a lone 0x95 and "/" are not 表, 95 5C).
            out += text[at];
            out += '\x01';
        } else if (n == 1) {
            out += IsSlash(text[at]) ? '\\' : AsciiUpper(text[at]);
        } else {
            out.append(text, at, n);
        }
        at += n;
    }
}

std::string Folded(std::string_view path) {
    std::string text(path);
    std::string out;
    out.reserve(text.size());
    FoldInto(text, out);
    return out;
}

// Sorted as Windows compares paths, each once; of the spellings of one
// path (a.c and A.c in a case-sensitive folder), the one whose bytes sort
// first stays, whichever thread found it. Every path is folded once, not
// once a comparison (300 000 paths make some 5 million comparisons). A
// long list is sorted on up to `threads` threads in three steps, each
// share of the work on whichever thread takes it: the paths are folded in
// shares; the folded keys are dealt into ranges (bounded by keys sampled
// from every share), so that one path's spellings meet in one range; each
// range is sorted, and its paths moved to where the ranges before it end.
class SortedPaths {
  public:
    // Puts the paths (each with a NUL after it) into out, sorted.
    SortedPaths(std::vector<std::string_view> paths, std::vector<std::string_view>& out)
        : paths_(std::move(paths)), out_(out) {}

    void Run(unsigned threads) {
        constexpr std::size_t kLeastShare = 1024;
        std::size_t n = paths_.size();
        std::size_t shares =
            std::max<std::size_t>(1, std::min<std::size_t>(threads, n / kLeastShare));
        shares_.resize(shares);
        for (std::size_t i = 0; i < shares; ++i) {
            shares_[i].begin = n * i / shares;
            shares_[i].end = n * (i + 1) / shares;
        }
        OnThreads(shares, &SortedPaths::Fold);
        Bounds();
        OnThreads(shares, &SortedPaths::Deal);
        ranges_.resize(shares);
        OnThreads(shares, &SortedPaths::SortRange);
        std::size_t at = 0;
        for (Range& r : ranges_) {
            r.at = at;
            at += r.kept;
        }
        out_.clear();
        out_.resize(at);
        OnThreads(shares, &SortedPaths::MoveRange);
    }

  private:
    struct Entry {
        std::uint32_t share;  // whose keys hold the folded path
        std::uint32_t keyAt;
        std::uint32_t keyLength;
        std::uint32_t path;  // in paths_
    };

    struct Share {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::string keys;  // the folded paths, one after another
        std::vector<Entry> entries;
        std::vector<std::vector<Entry>> dealt;  // its entries, by range
    };

    struct Range {
        std::vector<Entry> entries;
        std::size_t kept = 0;  // entries[0, kept) stay, a path once
        std::size_t at = 0;    // where its first path goes
    };

    using Step = void (SortedPaths::*)(std::size_t);

    // Runs step(0) .. step(count - 1), each once, on up to count threads.
    void OnThreads(std::size_t count, Step step) {
        if (!RunShares(count, [this, step](std::size_t i) { (this->*step)(i); }))
            throw std::bad_alloc();
    }

    std::string_view Key(const Entry& e) const {
        return std::string_view(shares_[e.share].keys).substr(e.keyAt, e.keyLength);
    }

    // The order of the whole sort: by folded path, then by the bytes.
    bool Before(const Entry& x, const Entry& y) const {
        int c = Key(x).compare(Key(y));
        return c != 0 ? c < 0 : paths_[x.path] < paths_[y.path];
    }

    void Fold(std::size_t i) {
        Share& share = shares_[i];
        std::size_t bytes = 0;
        for (std::size_t p = share.begin; p < share.end; ++p) bytes += paths_[p].size();
        share.keys.reserve(bytes + bytes / 8);
        share.entries.reserve(share.end - share.begin);
        for (std::size_t p = share.begin; p < share.end; ++p) {
            std::size_t at = share.keys.size();
            FoldInto(paths_[p], share.keys);
            share.entries.push_back(Entry{
                static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(at),
                static_cast<std::uint32_t>(share.keys.size() - at), static_cast<std::uint32_t>(p)});
        }
    }

    // The keys that bound the ranges: of a sorted sample of every share's
    // keys, one at every shares-th part.
    void Bounds() {
        constexpr std::size_t kSamples = 64;
        std::vector<std::string_view> sample;
        for (const Share& share : shares_) {
            std::size_t n = share.entries.size();
            for (std::size_t k = 0; k < kSamples && n > 0; ++k)
                sample.push_back(Key(share.entries[n * k / kSamples]));
        }
        std::sort(sample.begin(), sample.end());
        for (std::size_t r = 1; r < shares_.size(); ++r)
            bounds_.push_back(sample[sample.size() * r / shares_.size()]);
    }

    // Range r takes the keys from bounds_[r - 1] up to bounds_[r].
    void Deal(std::size_t i) {
        Share& share = shares_[i];
        share.dealt.resize(shares_.size());
        for (const Entry& e : share.entries) {
            std::size_t r = static_cast<std::size_t>(
                std::upper_bound(bounds_.begin(), bounds_.end(), Key(e)) - bounds_.begin());
            share.dealt[r].push_back(e);
        }
    }

    void SortRange(std::size_t r) {
        Range& range = ranges_[r];
        std::size_t n = 0;
        for (const Share& share : shares_) n += share.dealt[r].size();
        range.entries.reserve(n);
        for (const Share& share : shares_) {
            range.entries.insert(range.entries.end(), share.dealt[r].begin(), share.dealt[r].end());
        }
        std::sort(range.entries.begin(), range.entries.end(),
                  [this](const Entry& x, const Entry& y) { return Before(x, y); });
        std::size_t kept = 0;
        for (std::size_t k = 0; k < range.entries.size(); ++k) {
            if (kept > 0 && Key(range.entries[kept - 1]) == Key(range.entries[k])) continue;
            range.entries[kept++] = range.entries[k];
        }
        range.kept = kept;
    }

    void MoveRange(std::size_t r) {
        const Range& range = ranges_[r];
        for (std::size_t k = 0; k < range.kept; ++k)
            out_[range.at + k] = paths_[range.entries[k].path];
    }

    std::vector<std::string_view> paths_;
    std::vector<Share> shares_;
    std::vector<std::string_view> bounds_;
    std::vector<Range> ranges_;
    std::vector<std::string_view>& out_;
};
}  // namespace

std::vector<std::string> SplitItemPaths(std::string_view value) {
    std::vector<std::string> parts;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t at = 0;
    while (at <= value.size()) {
        std::size_t end = value.find(';', at);
        if (end == std::string_view::npos) end = value.size();
        std::size_t b = at;
        std::size_t e = end;
        while (b < e && blank(value[b])) ++b;
        while (e > b && blank(value[e - 1])) --e;
        if (e > b) parts.emplace_back(value.substr(b, e - b));
        at = end + 1;
    }
    return parts;
}

std::string UnescapeItemPath(std::string_view itemPath) {
    std::string out;
    out.reserve(itemPath.size());
    for (std::size_t at = 0; at < itemPath.size(); ++at) {
        int escaped = itemPath[at] == '%' ? EscapedByte(itemPath, at) : -1;
        if (escaped >= 0) {
            out += static_cast<char>(escaped);
            at += 2;
        } else {
            out += itemPath[at];
        }
    }
    return out;
}

bool HasWildcard(std::string_view itemPath) {
    return itemPath.find_first_of("*?") != std::string_view::npos;
}

int ComparePathsAsWindows(std::string_view a, std::string_view b) {
    return Folded(a).compare(Folded(b));
}

bool SamePathAsWindows(std::string_view a, std::string_view b) {
    return ComparePathsAsWindows(a, b) == 0;
}

void SortPathsAsWindows(std::vector<std::string>& paths, unsigned threads) {
    std::vector<std::string_view> views(paths.begin(), paths.end());
    std::vector<std::string_view> sorted;
    SortedPaths(std::move(views), sorted).Run(threads);
    std::vector<std::string> out(sorted.begin(), sorted.end());
    paths.swap(out);
}

bool MatchesItemPath(std::string_view itemPath, std::string_view path) {
    return MatchSegments(Canonical(ParseItemPath(itemPath)), Canonical(ParseItemPath(path, false)));
}

GlobResult ExpandItemPath(const std::string& baseDir, std::string_view itemPath,
                          const std::vector<std::string>& excludes, const PathResolver* names,
                          unsigned threads) {
    GlobNames found = ExpandItemPathNames(baseDir, itemPath, excludes, names, threads);
    return GlobResult{found.outcome,
                      std::vector<std::string>(found.paths.begin(), found.paths.end())};
}

GlobNames ExpandItemPathNames(const std::string& baseDir, std::string_view itemPath,
                              const std::vector<std::string>& excludes, const PathResolver* names,
                              unsigned threads) {
    GlobNames result{GlobOutcome::kExpanded, {}, {}};
    std::vector<Segment> segments = ParseItemPath(itemPath);
    std::deque<Walk::Found> found;  // a list for each thread of the walk
    if (!HasWildcard(itemPath) || IsIllegal(itemPath, segments)) {
        result.outcome = HasWildcard(itemPath) ? GlobOutcome::kIllegal : GlobOutcome::kLiteral;
        found.emplace_back();
        found[0].Add(UnescapeItemPath(itemPath), std::string());
    } else {
        // The names before the first wildcard are looked up as written.
        std::size_t first = 0;
        while (first < segments.size() && !segments[first].wildcard && !segments[first].recursive) {
            ++first;
        }
        std::string native = IsAbsoluteItemPath(itemPath) ? std::string() : baseDir;
        std::string written;
        for (std::size_t i = 0; i < first; ++i) {
            const std::string& name = segments[i].literal;
            if (i == 0 && name.empty()) {
                native = std::string(1, NativeSeparator());
                if (!baseDir.empty() && baseDir.size() >= 2 && baseDir[1] == ':') {
                    native = baseDir.substr(0, 2) + native;  // the base's drive
                }
            } else {
                native = Join(native, name);
            }
            written += name;
            written += '\\';
        }
        std::vector<Segment> pattern(segments.begin() + static_cast<std::ptrdiff_t>(first),
                                     segments.end());
        if (pattern.back().recursive) {  // "dir\**" is every file below dir
            Segment any;
            any.wildcard = true;
            any.tokens.push_back(Token{Token::kAny, std::string()});
            pattern.push_back(std::move(any));
        }
        // A relative item path without a base would be looked up in the current
        // directory, which nothing here depends on.
        std::string spelt;
        if (names != nullptr && !native.empty() && names->FindIgnoringCase(native, spelt))
            native = std::move(spelt);
        if (!native.empty()) Walk(pattern, found).Run(native, written, threads);
    }
    if (!excludes.empty()) {
        std::vector<Segment> base = ParseItemPath(baseDir, false);
        std::vector<std::vector<Segment>> patterns;
        for (const std::string& e : excludes) patterns.push_back(Anchored(base, e, true));
        auto excluded = [&](std::string_view path) {
            std::vector<Segment> whole = Anchored(base, path, false);
            for (const std::vector<Segment>& p : patterns) {
                if (MatchSegments(p, whole)) return true;
            }
            return false;
        };
        for (Walk::Found& list : found) {
            list.paths.erase(std::remove_if(list.paths.begin(), list.paths.end(), excluded),
                             list.paths.end());
        }
    }
    std::size_t n = 0;
    for (const Walk::Found& list : found) n += list.paths.size();
    std::vector<std::string_view> paths;
    paths.reserve(n);
    for (Walk::Found& list : found) {
        paths.insert(paths.end(), list.paths.begin(), list.paths.end());
        result.store.Absorb(std::move(list.store));
    }
    SortedPaths(std::move(paths), result.paths).Run(threads);
    return result;
}

std::vector<std::string> ExpandInclude(const std::string& baseDir, std::string_view include,
                                       std::string_view exclude) {
    std::vector<std::string> excludes = SplitItemPaths(exclude);
    std::vector<std::string> out;
    for (const std::string& itemPath : SplitItemPaths(include)) {
        GlobResult r = ExpandItemPath(baseDir, itemPath, excludes);
        for (std::string& p : r.paths) {
            bool seen = std::any_of(out.begin(), out.end(),
                                    [&](const std::string& q) { return SamePathAsWindows(p, q); });
            if (!seen) out.push_back(std::move(p));
        }
    }
    return out;
}

}  // namespace lm
