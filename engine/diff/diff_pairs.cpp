#include "engine/diff/diff_pairs.h"

#include <algorithm>
#include <unordered_map>

#include "engine/listing.h"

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
            ByKey([](const DiffSideFiles& side, std::size_t i) {
                const std::string& native = side.native[side.files[i]];
                return PathKey(native.c_str(), native.size());
            });
            ByKey([](const DiffSideFiles& side, std::size_t i) {
                const FileEntry& e = side.result->files[side.files[i]];
                return PathKey(e.path, e.length);
            });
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
    void Join(std::size_t i, std::size_t j) {
        oldMate_[i] = static_cast<std::uint32_t>(j);
        newMate_[j] = static_cast<std::uint32_t>(i);
    }

    // Pairs the files still alone whose keys are equal, each old file with
    // the first new one of its key in reading order.
    template <typename KeyOf>
    void ByKey(KeyOf keyOf) {
        std::unordered_map<std::string, std::vector<std::uint32_t>> waiting;
        for (std::size_t j = 0; j < new_.files.size(); ++j) {
            if (newMate_[j] == kNoFile)
                waiting[keyOf(new_, j)].push_back(static_cast<std::uint32_t>(j));
        }
        for (auto& entry : waiting) std::reverse(entry.second.begin(), entry.second.end());
        for (std::size_t i = 0; i < old_.files.size(); ++i) {
            if (oldMate_[i] != kNoFile) continue;
            auto it = waiting.find(keyOf(old_, i));
            if (it == waiting.end() || it->second.empty()) continue;
            Join(i, it->second.back());
            it->second.pop_back();
        }
    }

    // From the longest ending down to the file name alone: an ending that
    // exactly one lone file of each side has pairs them.
    void ByEnding() {
        std::vector<std::vector<std::string>> oldNames(old_.files.size());
        std::vector<std::vector<std::string>> newNames(new_.files.size());
        std::size_t longest = 0;
        auto names = [](const DiffSideFiles& side, std::size_t i) {
            const FileEntry& e = side.result->files[side.files[i]];
            return EndingNames(PathKey(e.path, e.length));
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
    std::vector<std::uint32_t> oldMate_;  // per old file: its new file's index in new_.files
    std::vector<std::uint32_t> newMate_;
};

}  // namespace

std::vector<DiffPair> PairFiles(const DiffSideFiles& oldSide, const DiffSideFiles& newSide) {
    return Pairing(oldSide, newSide).Run();
}

}  // namespace lm
