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

void Listing::BeginProject(std::uint32_t index, const char* dir, CountMode mode) {
    project_ = index;
    mode_ = mode;
    dir_ = dir;
    // Stepping by whole characters: "機能" ends in the byte 0x5C but not in
    // a separator, and gets one.
    if (!dir_.empty() && !EndsInSeparator(dir_.c_str())) dir_ += '\\';
}

std::string PathKey(const char* path, std::size_t length) {
    // The names of the path, each folded; a leading separator or a drive
    // stays as the first.
    std::string key;
    std::size_t rootLength = 0;
    std::vector<std::size_t> starts;  // where each name of key begins
    const char* end = path + length;
    const char* p = path;
    if (length >= 2 && path[1] == ':') {
        key.push_back(AsciiUpper(path[0]));
        key.push_back(':');
        p += 2;
    }
    while (p < end && IsSeparator(*p)) {
        key.push_back('\\');
        ++p;
    }
    rootLength = key.size();
    while (p < end) {
        std::string folded;
        while (p < end) {
            const char* next = NextChar(p);
            if (next == p || next > end) next = p + 1;
            if (next - p == 1 && IsSeparator(*p)) break;
            if (next - p == 1) {
                folded.push_back(AsciiUpper(*p));
            } else {
                folded.append(p, static_cast<std::size_t>(next - p));
            }
            p = next;
        }
        if (p < end) ++p;  // the separator
        if (folded.empty() || folded == ".") continue;
        if (folded == ".." && !starts.empty() &&
            key.compare(starts.back(), std::string::npos, "..") != 0) {
            key.resize(starts.back() > rootLength ? starts.back() - 1 : rootLength);
            starts.pop_back();
            continue;
        }
        if (key.size() > rootLength) key.push_back('\\');
        starts.push_back(key.size());
        key += folded;
    }
    return key;
}

bool Listing::AddFile(const char* value) {
    return Add(value, false);
}

bool Listing::AddMissingFile(const char* value) {
    return Add(value, true);
}

bool Listing::Add(const char* value, bool missing) {
    try {
        const char* path = value;
        std::size_t length = TextLength(value);
        if (!dir_.empty() && value[0] != '\0' && !IsAbsolutePath(value)) {
            joined_.assign(dir_).append(value, length);
            path = joined_.c_str();
            length = joined_.size();
        }
        if (unique_ && !seen_.insert(PathKey(path, length)).second) return true;
        FileEntry entry = {};
        entry.path = result_.names.Add(path, length);
        entry.length = static_cast<std::uint32_t>(length);
        entry.project = project_;
        entry.mode = mode_;
        // A name too long for the system is never opened; it is missing
        // once the exclusions have had their say.
        entry.status =
            missing || length > kMaxPathLength ? FileStatus::kMissing : FileStatus::kCounted;
        result_.files.push_back(entry);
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

bool Listing::AddMissingProject(const char* path) {
    try {
        result_.missing.emplace_back(path);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace lm
