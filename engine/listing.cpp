#include "engine/listing.h"

#include <cstring>
#include <new>
#include <vector>

#include "support/codepage.h"
#include "support/path.h"
#include "support/text.h"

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
        bool indexed = unique_ && length <= kLongestWindowsPath;
        std::uint32_t hash = 0;
        if (indexed) {
            const std::string& key = KeyOf(path, length, key_);
            hash = HashOfKey(key);
            bool known = seen_.Find(hash, [&](std::uint32_t index) {
                const FileEntry& first = result_.files[index];
                return KeyOf(first.path, first.length, otherKey_) == key &&
                       SameFile(path, length, index);
            });
            if (known) return true;
        }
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
        auto index = static_cast<std::uint32_t>(result_.files.size());
        result_.files.push_back(entry);
        if (indexed) {
            try {
                seen_.Insert(hash, index);
            } catch (const std::bad_alloc&) {
                result_.files.pop_back();
                return false;
            }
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
