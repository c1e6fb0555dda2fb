#include "engine/listing.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"
#include "support/threads.h"

namespace lm {

const char* PathStore::Add(const char* text, std::size_t length) {
    if (length + 1 > left_) {
        std::size_t size = length + 1 > kBlockSize ? length + 1 : kBlockSize;
        blocks_.emplace_back(new char[size]);
        free_ = blocks_.back().get();
        left_ = size;
    }
    char* copy = free_;
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    free_ += length + 1;
    left_ -= length + 1;
    return copy;
}

void PathStore::Absorb(PathStore&& other) {
    blocks_.reserve(blocks_.size() + other.blocks_.size());
    for (std::string& text : other.adopted_) adopted_.push_back(std::move(text));
    other.adopted_.clear();
    for (std::unique_ptr<char[]>& block : other.blocks_) blocks_.push_back(std::move(block));
    other.blocks_.clear();
    other.free_ = nullptr;
    other.left_ = 0;
}

const char* PathStore::Adopt(std::string&& text) {
    if (text.size() < kBlockSize) return Add(text.data(), text.size());
    // A moved string keeps its heap block: the name stays where it is.
    adopted_.push_back(std::move(text));
    return adopted_.back().c_str();
}

Listing::Listing(CountResult& result, const PathResolver* names) : result_(result), names_(names) {
    if (names_ != nullptr) {
        names_->Resolve("", native_);
        baseKey_ = PathKey(native_.c_str(), native_.size());
        if (!baseKey_.empty() && baseKey_.back() != '\\') baseKey_ += '\\';
    }
}

void Listing::BeginProject(std::uint32_t index, const char* dir, CountMode mode) {
    project_ = index;
    mode_ = mode;
    dir_ = dir;
    // Stepping by whole characters: "機能" ends in the byte 0x5C but not in
    // a separator, and gets one.
    if (!dir_.empty() && !EndsInSeparator(dir_.c_str())) dir_ += '\\';
}

namespace {

// The key of a name of plain ASCII names, which most projects list: no
// drive, no separator at either end or twice, no "." or ".." name. Each
// byte is then a character of its own, and folding it is all NormalPath
// would do. False (key unspecified) for any other name.
bool PlainPathKey(const char* path, std::size_t length, std::string& key) {
    if (length >= 2 && path[1] == ':') return false;
    key.resize(length);
    char* out = &key[0];
    std::size_t nameStart = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        char c = i < length ? path[i] : '\\';
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        if (c == '\\' || c == '/') {
            std::size_t n = i - nameStart;
            if (n == 0 || (n == 1 && path[nameStart] == '.') ||
                (n == 2 && path[nameStart] == '.' && path[nameStart + 1] == '.'))
                return false;
            nameStart = i + 1;
            if (i < length) out[i] = '\\';
        } else {
            out[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
    return true;
}

}  // namespace

std::string PathKey(const char* path, std::size_t length) {
    std::string key;
    PathKeyInto(path, length, key);
    return key;
}

void PathKeyInto(const char* path, std::size_t length, std::string& key) {
    if (length == 0) {
        key.clear();
        return;
    }
    if (!PlainPathKey(path, length, key))
        key = NormalPath(std::string_view(path, length), '\\', true);
}

const std::string& Listing::KeyOf(const char* path, std::size_t length, std::string& key) {
    PathKeyInto(path, length, key);
    if (names_ == nullptr) return key;
    // A name that leaves the chosen file's directory or is absolute may
    // still name a file below it ("..\own\a.cpp", "C:\src\own\a.cpp").
    bool outside = key.compare(0, 2, "..") == 0 || IsAbsolutePath(key.c_str());
    if (!outside) return key;
    std::string whole(path, length);
    names_->Resolve(whole.c_str(), native_);
    PathKeyInto(native_.c_str(), native_.size(), key);
    if (!baseKey_.empty() && key.size() > baseKey_.size() &&
        key.compare(0, baseKey_.size(), baseKey_) == 0) {
        key.erase(0, baseKey_.size());
    }
    return key;
}

bool Listing::SameFile(const char* path, std::size_t length, std::uint32_t index) {
    if (names_ == nullptr) return true;
    const FileEntry& first = result_.files[index];
    std::string a(path, length);
    std::string b(first.path, first.length);
    // Written alike but for "." and "..": one file without a look at the
    // disk. Otherwise the spellings differ in case, which only the disk can
    // settle where case is kept apart.
    std::string nativeA;
    std::string nativeB;
    names_->Resolve(a.c_str(), nativeA);
    names_->Resolve(b.c_str(), nativeB);
    if (NormalPath(nativeA, '\\', false) == NormalPath(nativeB, '\\', false)) return true;
    return names_->Identity(a.c_str()) == names_->Identity(b.c_str());
}

bool Listing::FirstTimeProject(const char* path, bool* noMemory) {
    try {
        std::string key =
            names_ != nullptr ? names_->Identity(path) : PathKey(path, TextLength(path));
        return projects_.insert(std::move(key)).second;
    } catch (const std::bad_alloc&) {
        *noMemory = true;
        return false;
    }
}

void Listing::Reserve(std::size_t more) {
    try {
        if (unique_) seen_.Reserve(more);
    } catch (const std::bad_alloc&) {
    }
}

bool Listing::AddFile(const char* value) {
    return Add(value, Listed::kFile);
}

bool Listing::AddMissingFile(const char* value) {
    return Add(value, Listed::kMissing);
}

bool Listing::AddUnspellableFile(const char* systemValue, std::string_view utf8Value) {
    std::size_t before = result_.files.size();
    if (!Add(systemValue, Listed::kMissing)) return false;
    // A name already listed keeps its first record.
    if (result_.files.size() == before) return true;
    return AddSpelling(before, systemValue, utf8Value, false);
}

bool Listing::AddStoredUnspellable(std::string_view stored, std::string_view utf8Stored) {
    std::size_t before = result_.files.size();
    if (!Add(stored.data(), stored.size(), Listed::kMissing, true)) return false;
    if (result_.files.size() == before) return true;
    return AddSpelling(before, stored.data(), utf8Stored, true);
}

bool Listing::AddSpelling(std::size_t index, const char* systemValue, std::string_view utf8Value,
                          bool stored) {
    try {
        bool joins = !dir_.empty() && systemValue[0] != '\0' && !IsAbsolutePath(systemValue);
        std::string_view text = utf8Value;
        if (joins || !stored) {
            std::string joined;
            if (joins) joined = ToUtf8(dir_, SystemCodePage()).out;
            joined.append(utf8Value.data(), utf8Value.size());
            text = std::string_view(result_.names.Add(joined.data(), joined.size()), joined.size());
        }
        result_.utf8Files.push_back(Utf8Spelling{index, text});
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Listing::AddBuiltFile(const char* value) {
    return Add(value, Listed::kBuilt);
}

bool Listing::AddBuildOutput(const char* value) {
    return Add(value, Listed::kBuildOutput);
}

bool Listing::Add(const char* value, Listed listed) {
    return Add(value, TextLength(value), listed, false);
}

bool Listing::AddStored(std::string_view stored, Listed listed) {
    return Add(stored.data(), stored.size(), listed, true);
}

bool Listing::Add(const char* value, std::size_t length, Listed listed, bool stored) {
    try {
        const char* path = value;
        if (!dir_.empty() && value[0] != '\0' && !IsAbsolutePath(value)) {
            joined_.assign(dir_).append(value, length);
            path = joined_.c_str();
            length = joined_.size();
            stored = false;
        }
        // A name longer than the longest Windows path is no file: it is
        // listed missing as it is, never taken apart for its key.
        if (unique_ && length <= kLongestWindowsPath) {
            const std::string& key = KeyOf(path, length, key_);
            if (!Admit(path, length, key, HashOfKey(key))) return true;
        }
        Append(path, length, listed, stored);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Listing::Admit(const char* path, std::size_t length, std::string_view key,
                    std::uint32_t hash) {
    // Each listed file of that hash whose key, made again from its listed
    // name, is this one: two files may share a key when the disk holds both
    // spellings.
    bool listed = seen_.Find(hash, [&](std::uint32_t index) {
        if (index >= result_.files.size()) return false;  // its record could not be had
        const FileEntry& first = result_.files[index];
        return KeyOf(first.path, first.length, otherKey_) == key && SameFile(path, length, index);
    });
    if (listed) return false;
    seen_.Insert(hash, static_cast<std::uint32_t>(result_.files.size()));
    return true;
}

void Listing::Append(const char* path, std::size_t length, Listed listed, bool stored) {
    FileEntry entry = {};
    entry.path = stored ? path : result_.names.Add(path, length);
    entry.length = static_cast<std::uint32_t>(length);
    entry.project = project_;
    entry.mode = mode_;
    // A name too long for the system is never opened; it is missing
    // once the exclusions have had their say.
    entry.builtByProject = listed == Listed::kBuilt || listed == Listed::kBuildOutput;
    if (listed == Listed::kBuildOutput) {
        entry.status = FileStatus::kBuildOutput;
    } else if (listed == Listed::kMissing || length > kMaxPathLength) {
        entry.status = FileStatus::kMissing;
    } else {
        entry.status = FileStatus::kCounted;
    }
    result_.files.push_back(entry);
}

namespace {

// The keys of a list of names, made on several threads: for each name its
// length, and where it is plain (PlainPathKey) its key in the keys of its
// share, the key's hash and a copy of the name in its share's block of
// names (which the result's names adopt) unless the names are in them
// already; the others are keyed and copied one by one as they are added.
struct BatchKeys {
    // 24 bytes a name: the offsets are within a share.
    struct Made {
        std::uint32_t hash;
        std::uint32_t keyAt;
        std::uint32_t nameAt;
        std::uint32_t length;
        std::uint32_t keyLength;
        std::uint32_t share;  // kNotPlain: no key made
    };
    static constexpr std::uint32_t kNotPlain = 0xFFFFFFFFu;

    const std::vector<const char*>* values;
    bool stored;  // the names are in the result's names: no copies
    std::vector<Made> made;
    std::vector<std::string> keys;               // a share's keys, one after another
    std::vector<std::unique_ptr<char[]>> names;  // a share's names, each with its NUL
    std::string_view Key(const Made& m) const {
        return std::string_view(keys[m.share]).substr(m.keyAt, m.keyLength);
    }
    // Where the share's block is, adopted or not.
    std::vector<const char*> blocks;
    const char* Name(const Made& m) const { return blocks[m.share] + m.nameAt; }

    void Make(std::size_t share) {
        std::size_t n = values->size();
        std::size_t begin = n * share / keys.size();
        std::size_t end = n * (share + 1) / keys.size();
        std::string& own = keys[share];
        std::string key;
        std::size_t bytes = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const char* value = (*values)[i];
            std::size_t length = TextLength(value);
            Made& m = made[i];
            m.length = static_cast<std::uint32_t>(length);
            m.share = kNotPlain;
            if (length > kLongestWindowsPath || !PlainPathKey(value, length, key)) continue;
            // A name that may leave the chosen file's directory ("..x\a.c"
            // too) is keyed as Add keys it.
            if (key.compare(0, 2, "..") == 0) continue;
            // Offsets past 32 bits (gigabytes of names in one share): keyed
            // one by one.
            if (own.size() + key.size() > 0xFFFFFFFFu || bytes + length + 1 > 0xFFFFFFFFu) continue;
            m.share = static_cast<std::uint32_t>(share);
            m.keyAt = static_cast<std::uint32_t>(own.size());
            m.keyLength = static_cast<std::uint32_t>(key.size());
            m.hash = HashOfKey(key);
            m.nameAt = static_cast<std::uint32_t>(bytes);
            bytes += length + 1;
            own += key;
        }
        if (stored) return;
        names[share].reset(new char[bytes > 0 ? bytes : 1]);
        char* block = names[share].get();
        for (std::size_t i = begin; i < end; ++i) {
            const Made& m = made[i];
            if (m.share != kNotPlain) std::memcpy(block + m.nameAt, (*values)[i], m.length + 1);
        }
    }
};

}  // namespace

bool Listing::AddFiles(const std::vector<const char*>& values, unsigned threads, bool stored) {
    constexpr std::size_t kLeastShare = 4096;
    std::size_t shares = std::min<std::size_t>(threads, values.size() / kLeastShare);
    // Names joined to a directory, or listed as often as named, have no
    // keys to make.
    if (shares < 2 || !unique_ || !dir_.empty()) {
        for (const char* value : values) {
            if (!Add(value, TextLength(value), Listed::kFile, stored)) return false;
        }
        return true;
    }
    try {
        BatchKeys batch;
        batch.values = &values;
        batch.stored = stored;
        batch.made.resize(values.size());
        batch.keys.resize(shares);
        batch.names.resize(shares);
        if (!RunShares(shares, [&batch](std::size_t share) { batch.Make(share); })) return false;
        for (std::unique_ptr<char[]>& block : batch.names) {
            batch.blocks.push_back(block.get());
            if (block) result_.names.Adopt(std::move(block));
        }
        // A few names ahead, the slot of each key is asked for.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i + kAhead < values.size() && batch.made[i + kAhead].share != BatchKeys::kNotPlain)
                seen_.Prefetch(batch.made[i + kAhead].hash);
            const BatchKeys::Made& m = batch.made[i];
            if (m.share == BatchKeys::kNotPlain) {
                if (!Add(values[i], m.length, Listed::kFile, stored)) return false;
                continue;
            }
            const char* name = stored ? values[i] : batch.Name(m);
            if (Admit(name, m.length, batch.Key(m), m.hash))
                Append(name, m.length, Listed::kFile, true);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Listing::AddProject(const char* path, KindCode kind, ProjectStatus status) {
    try {
        ProjectEntry entry;
        entry.path = path;
        entry.kind = kind;
        entry.status = status;
        result_.projects.push_back(std::move(entry));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool Listing::AddMissingProject(const char* path, std::uint32_t notXmlLine, std::string_view utf8) {
    try {
        if (!utf8.empty()) {
            const char* text = result_.names.Add(utf8.data(), utf8.size());
            result_.utf8Missing.push_back(
                Utf8Spelling{result_.missing.size(), std::string_view(text, utf8.size())});
        }
        if (notXmlLine != 0) result_.missingNotXml.emplace_back(result_.missing.size(), notXmlLine);
        result_.missing.emplace_back(path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace lm
