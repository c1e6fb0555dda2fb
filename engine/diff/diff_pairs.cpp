#include "engine/diff/diff_pairs.h"

#include <algorithm>
#include <unordered_map>

#include "engine/listing.h"
#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// The names of a PathKey, without its "." and ".." steps and its root:
// what a path ending is made of.
std::vector<std::string> EndingNames(const std::string& key) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at <= key.size()) {
        std::size_t end = key.find('\\', at);
        if (end == std::string::npos) end = key.size();
        std::string name = key.substr(at, end - at);
        if (name.empty() || name == "." || name == ".." || (name.size() == 2 && name[1] == ':')) {
            names.clear();  // nothing before a ".." or a root is an ending
        } else {
            names.push_back(std::move(name));
        }
        at = end + 1;
    }
    return names;
}

class Pairing {
  public:
    Pairing(const DiffSideFiles& o, const DiffSideFiles& n)
        : old_(o), new_(n), oldMate_(o.files.size(), kNoFile), newMate_(n.files.size(), kNoFile) {}

    std::vector<DiffPair> Run() {
        if (old_.singleSource && new_.singleSource && old_.files.size() == 1 &&
            new_.files.size() == 1) {
            Join(0, 0);
        } else {
            oldKeys_ = ListedKeys(old_);
            newKeys_ = ListedKeys(new_);
            // Two sides whose directories lie apart, naming nothing outside
            // them, hold no file in common: the native names need no keys.
            if (TreesMayMeet()) ByKey(NativeKeys(old_), NativeKeys(new_));
            ByKey(oldKeys_, newKeys_);
            ByEnding();
        }
        std::vector<DiffPair> pairs;
        pairs.reserve(new_.files.size() + old_.files.size());
        for (std::size_t j = 0; j < new_.files.size(); ++j) {
            DiffPair p;
            p.newFile = new_.files[j];
            if (newMate_[j] != kNoFile) p.oldFile = old_.files[newMate_[j]];
            pairs.push_back(p);
        }
        for (std::size_t i = 0; i < old_.files.size(); ++i) {
            if (oldMate_[i] != kNoFile) continue;
            DiffPair p;
            p.oldFile = old_.files[i];
            pairs.push_back(p);
        }
        return pairs;
    }

  private:
    static std::vector<std::string> ListedKeys(const DiffSideFiles& side) {
        std::vector<std::string> keys;
        keys.reserve(side.files.size());
        for (std::uint32_t index : side.files) {
            const FileEntry& e = side.result->files[index];
            keys.push_back(PairKey(e.path, e.length));
        }
        return keys;
    }

    static bool LeavesItsDirectory(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            if (key.compare(0, 2, "..") == 0 || IsAbsolutePath(key.c_str())) return true;
        }
        return false;
    }

    bool TreesMayMeet() const {
        std::string a = PairKey(old_.nativeDir.c_str(), old_.nativeDir.size()) + '\\';
        std::string b = PairKey(new_.nativeDir.c_str(), new_.nativeDir.size()) + '\\';
        bool apart = a.compare(0, b.size(), b) != 0 && b.compare(0, a.size(), a) != 0;
        return !apart || LeavesItsDirectory(oldKeys_) || LeavesItsDirectory(newKeys_);
    }

    void Join(std::size_t i, std::size_t j) {
        oldMate_[i] = static_cast<std::uint32_t>(j);
        newMate_[j] = static_cast<std::uint32_t>(i);
    }

    // Pairs the files still alone whose keys are equal, each old file with
    // the first new one of its key in reading order.
    void ByKey(const std::vector<std::string>& oldKeys, const std::vector<std::string>& newKeys);

    static std::vector<std::string> NativeKeys(const DiffSideFiles& side) {
        std::vector<std::string> keys;
        keys.reserve(side.files.size());
        for (std::uint32_t index : side.files) {
            const std::string& native = side.native[index];
            keys.push_back(PairKey(native.c_str(), native.size()));
        }
        return keys;
    }

    // From the longest ending down to the file name alone: an ending that
    // exactly one lone file of each side has pairs them.
    void ByEnding() {
        std::vector<std::vector<std::string>> oldNames(old_.files.size());
        std::vector<std::vector<std::string>> newNames(new_.files.size());
        std::size_t longest = 0;
        auto names = [this](const DiffSideFiles& side, std::size_t i) {
            return EndingNames(&side == &old_ ? oldKeys_[i] : newKeys_[i]);
        };
        for (std::size_t i = 0; i < old_.files.size(); ++i) {
            if (oldMate_[i] == kNoFile) oldNames[i] = names(old_, i);
            longest = std::max(longest, oldNames[i].size());
        }
        for (std::size_t j = 0; j < new_.files.size(); ++j) {
            if (newMate_[j] == kNoFile) newNames[j] = names(new_, j);
        }
        for (std::size_t depth = longest; depth >= 1; --depth) {
            struct Count {
                std::uint32_t oldFiles = 0, newFiles = 0, oldAt = 0, newAt = 0;
            };
            std::unordered_map<std::string, Count> counts;
            auto ending = [depth](const std::vector<std::string>& n) {
                std::string key;
                for (std::size_t k = n.size() - depth; k < n.size(); ++k) key += n[k] + '\\';
                return key;
            };
            for (std::size_t i = 0; i < old_.files.size(); ++i) {
                if (oldMate_[i] != kNoFile || oldNames[i].size() < depth) continue;
                Count& c = counts[ending(oldNames[i])];
                ++c.oldFiles;
                c.oldAt = static_cast<std::uint32_t>(i);
            }
            if (counts.empty()) continue;
            for (std::size_t j = 0; j < new_.files.size(); ++j) {
                if (newMate_[j] != kNoFile || newNames[j].size() < depth) continue;
                auto it = counts.find(ending(newNames[j]));
                if (it == counts.end()) continue;
                ++it->second.newFiles;
                it->second.newAt = static_cast<std::uint32_t>(j);
            }
            for (const auto& entry : counts) {
                const Count& c = entry.second;
                if (c.oldFiles == 1 && c.newFiles == 1) Join(c.oldAt, c.newAt);
            }
        }
    }

    const DiffSideFiles& old_;
    const DiffSideFiles& new_;
    std::vector<std::string> oldKeys_, newKeys_;  // PairKey of each file's listed path
    std::vector<std::uint32_t> oldMate_;  // per old file: its new file's index in new_.files
    std::vector<std::uint32_t> newMate_;
};

void Pairing::ByKey(const std::vector<std::string>& oldKeys,
                    const std::vector<std::string>& newKeys) {
    // The new files alone, by key: the first of each key in reading order,
    // the rest chained behind it.
    std::unordered_map<std::string, std::uint32_t> first;
    first.reserve(new_.files.size());
    std::vector<std::uint32_t> after(new_.files.size(), kNoFile);
    std::vector<std::uint32_t> last(new_.files.size(), kNoFile);
    for (std::size_t j = 0; j < new_.files.size(); ++j) {
        if (newMate_[j] != kNoFile) continue;
        auto at = first.emplace(newKeys[j], static_cast<std::uint32_t>(j));
        if (at.second) {
            last[j] = static_cast<std::uint32_t>(j);
        } else {
            std::uint32_t head = at.first->second;
            after[last[head]] = static_cast<std::uint32_t>(j);
            last[head] = static_cast<std::uint32_t>(j);
        }
    }
    if (first.empty()) return;
    for (std::size_t i = 0; i < old_.files.size(); ++i) {
        if (oldMate_[i] != kNoFile) continue;
        auto it = first.find(oldKeys[i]);
        if (it == first.end() || it->second == kNoFile) continue;
        std::uint32_t j = it->second;
        Join(i, j);
        it->second = after[j];
        if (after[j] != kNoFile) last[after[j]] = last[j];
    }
}

}  // namespace

// The names of a path folded, "." and empty names dropped, by whole
// characters; a path with a ".." goes through PathKey.
std::string PairKey(const char* path, std::size_t length) {
    std::string key;
    key.reserve(length);
    const char* end = path + length;
    const char* p = path;
    if (length >= 2 && path[1] == ':' && AsciiUpper(path[0]) >= 'A' && AsciiUpper(path[0]) <= 'Z') {
        key.push_back(AsciiUpper(path[0]));
        key.push_back(':');
        p += 2;
    }
    while (p < end && IsSeparator(*p)) {
        key.push_back('\\');
        ++p;
    }
    const std::size_t rootLength = key.size();
    while (p < end) {
        const std::size_t before = key.size();
        if (before > rootLength) key.push_back('\\');
        const std::size_t nameStart = key.size();
        while (p < end) {
            // An ASCII byte is a character of its own in every code page the
            // program runs under; only the others need the code page's steps.
            const char* next = p + 1;
            if (static_cast<unsigned char>(*p) >= 0x80) {
                next = NextChar(p);
                if (next <= p || next > end) next = p + 1;
            }
            if (next - p == 1 && IsSeparator(*p)) break;
            if (next - p == 1) {
                key.push_back(AsciiUpper(*p));
            } else {
                key.append(p, static_cast<std::size_t>(next - p));
            }
            p = next;
        }
        if (p < end) ++p;  // the separator
        std::size_t nameLength = key.size() - nameStart;
        // "." and empty names drop out; a ".." takes PathKey's steps.
        if (nameLength == 0 || (nameLength == 1 && key[nameStart] == '.')) {
            key.resize(before);
        } else if (nameLength == 2 && key[nameStart] == '.' && key[nameStart + 1] == '.') {
            return PathKey(path, length);
        }
    }
    return key;
}

std::vector<DiffPair> PairFiles(const DiffSideFiles& oldSide, const DiffSideFiles& newSide) {
    return Pairing(oldSide, newSide).Run();
}

}  // namespace lm
