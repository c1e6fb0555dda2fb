// POSIX: native paths have "/" between their names (a "\" is a byte of a
// name), and "/" is never the second byte of a two-byte character, so the
// names are split byte by byte; letters are compared a whole character at
// a time, since a second byte of code page 932 may be an ASCII letter.
#include <algorithm>
#include <mutex>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

#include "support/codepage.h"
#include "support/dir_list.h"
#include "support/name_case.h"
#include "support/text.h"

namespace lm {
namespace {

struct CaseEntry {
    std::string folded;
    std::string name;
    bool directory;
};

bool operator<(const CaseEntry& a, const CaseEntry& b) {
    return a.folded != b.folded ? a.folded < b.folded : a.name < b.name;
}

std::string Folded(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    const char* end = name.c_str() + name.size();
    for (const char* p = name.c_str(); p < end;) {
        const char* next = NextChar(p);
        if (next <= p || next > end) next = p + 1;
        if (next - p == 1) {
            out.push_back(AsciiUpper(*p));
        } else {
            out.append(p, static_cast<std::size_t>(next - p));
        }
        p = next;
    }
    return out;
}

// The names of a path with "." dropped and ".." cancelling the name before
// it (at the root, nothing); rooted tells a leading "/".
std::vector<std::string> NamesOf(const std::string& native, bool* rooted) {
    *rooted = !native.empty() && native[0] == '/';
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= native.size()) {
        std::size_t end = native.find('/', at);
        if (end == std::string::npos) end = native.size();
        std::string name = native.substr(at, end - at);
        at = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (!names.empty() && names.back() != "..") {
                names.pop_back();
                continue;
            }
            if (*rooted) continue;
        }
        names.push_back(std::move(name));
    }
    return names;
}

bool Exists(const std::string& native) {
    struct stat st;
    return stat(native.c_str(), &st) == 0;
}

}  // namespace

struct NameCase::Cache {
    std::mutex lock;
    // Each directory looked into, by its path: its entries sorted by their
    // folded name, then by their own bytes. A directory that cannot be
    // listed has none.
    std::unordered_map<std::string, std::vector<CaseEntry>> dirs;

    const std::vector<CaseEntry>& Listed(const std::string& dir) {
        auto it = dirs.find(dir);
        if (it != dirs.end()) return it->second;
        std::vector<DirEntry> entries;
        std::vector<CaseEntry> sorted;
        if (ListDirectory(dir, entries) == ListOutcome::kListed) {
            sorted.reserve(entries.size());
            for (DirEntry& e : entries) {
                std::string folded = Folded(e.name);
                sorted.push_back(CaseEntry{std::move(folded), std::move(e.name), e.directory});
            }
            std::sort(sorted.begin(), sorted.end());
        }
        return dirs.emplace(dir, std::move(sorted)).first->second;
    }

    // The entry of dir that `name` names: itself when it is there as
    // written, else the first that matches it without case (a directory
    // when one is needed). False for none.
    bool Match(const std::string& dir, const std::string& name, bool needDirectory,
               std::string& out) {
        std::lock_guard<std::mutex> hold(lock);
        const std::vector<CaseEntry>& entries = Listed(dir);
        CaseEntry key{Folded(name), std::string(), false};
        auto first = std::lower_bound(entries.begin(), entries.end(), key);
        auto fits = [&](const CaseEntry& e) { return !needDirectory || e.directory; };
        const CaseEntry* chosen = nullptr;
        for (auto it = first; it != entries.end() && it->folded == key.folded; ++it) {
            if (!fits(*it)) continue;
            if (it->name == name) {
                out += name;
                return true;
            }
            if (chosen == nullptr) chosen = &*it;
        }
        if (chosen == nullptr) return false;
        out += chosen->name;
        return true;
    }

    bool IsListed(const std::string& dir) {
        std::lock_guard<std::mutex> hold(lock);
        return dirs.count(dir) != 0;
    }

    // Resolves native name by name into out; the names past the first that
    // matches nothing are appended folded (foldRest) or as written. True when
    // every name was found.
    bool Walk(const std::string& native, bool foldRest, std::string& out) {
        bool rooted = false;
        std::vector<std::string> names = NamesOf(native, &rooted);
        out.assign(rooted ? "/" : "");
        bool whole = true;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string& name = names[i];
            bool last = i + 1 == names.size();
            if (whole) {
                std::string dir = out.empty() ? std::string(".") : out;
                std::size_t before = out.size();
                // A directory already listed answers without a system call; one
                // that is not is listed only when the name is not there as
                // written.
                if (!IsListed(dir) && Exists(out + name)) {
                    out += name;
                } else if (!Match(dir, name, !last, out)) {
                    out.resize(before);
                    whole = false;
                }
            }
            if (!whole) out += foldRest ? Folded(name) : name;
            if (!last) out += '/';
        }
        return whole;
    }
};

NameCase::NameCase() : cache_(new Cache) {}

NameCase::~NameCase() = default;

bool NameCase::Find(const std::string& native, std::string& found) const {
    if (native.empty() || Exists(native)) return false;
    std::string out;
    if (!cache_->Walk(native, false, out) || !Exists(out)) return false;
    found = std::move(out);
    return true;
}

std::string NameCase::Identity(const std::string& native) const {
    bool rooted = false;
    std::vector<std::string> names = NamesOf(native, &rooted);
    std::string normal = rooted ? "/" : "";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) normal += '/';
        normal += names[i];
    }
    if (Exists(normal)) return normal;
    std::string out;
    (void)cache_->Walk(normal, true, out);
    return out;
}

}  // namespace lm
