#include "engine/kinds.h"

#include <cstring>

#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

// Checks on the rows, made while compiling.

// Extensions are lower-case ASCII letters and digits, each on one row only.
constexpr bool ExtensionsAreDistinct() {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        const char* e = kKindRows[i].extension;
        if (e[0] == '\0') return false;
        for (const char* p = e; *p != '\0'; ++p) {
            if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9'))) return false;
        }
        if (KindRowIndexOf(e, ConstTextLength(e)) != i) return false;
    }
    return true;
}
static_assert(ExtensionsAreDistinct());

// A source kind has no format and is counted; a project has its own format,
// is never counted as a file, and never takes the undefined kind's format.
constexpr bool RowsAreConsistent() {
    for (std::size_t i = 0; i < kKindCount; ++i) {
        const KindRow& row = kKindRows[i];
        if (ConstTextLength(row.name) >= FileKind::kNameSize) return false;
        if (row.mode == CountMode::kNone) return false;
        if (row.category == kCategorySource) {
            if (row.format != ProjectFormat::kNone) return false;
            // The counting options and kScanKnownOnly, always set, exclude no source.
            if ((row.exclusion & (kScanKnownOnly | kExcludeComments | kExcludeBlank)) != 0)
                return false;
            if (row.mode == CountMode::kPerFile) return false;
        } else if (row.category == kCategoryProject) {
            if (row.format == ProjectFormat::kNone || row.format == ProjectFormat::kUndefined)
                return false;
            if (row.exclusion != kExcludedAlways) return false;
            for (std::size_t j = 0; j < kKindCount; ++j) {
                if (j != i && kKindRows[j].format == row.format) return false;
            }
        } else {
            return false;
        }
    }
    return true;
}
static_assert(RowsAreConsistent());

// Appends to a caller's buffer while it has room, and counts every byte
// either way, so that the caller learns the size a text needs.
class TextSink {
  public:
    TextSink(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    void Put(const char* text, std::size_t length) {
        if (out_ != nullptr && length_ + length <= capacity_) {
            std::memcpy(out_ + length_, text, length);
        }
        length_ += length;
    }
    void Put(const char* text) { Put(text, TextLength(text)); }
    void PutNul() { Put("", 1); }

    std::size_t Length() const { return length_; }

  private:
    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
};

const KindRow* RowOf(const char* path) {
    char extension[kPathBufferSize];
    if (!KindExtensionOf(extension, path)) return nullptr;
    for (const KindRow& row : kKindRows) {
        if (SameText(extension, row.extension, true)) return &row;
    }
    return nullptr;
}

}  // namespace

KindCode ProjectKindCode(ProjectFormat format) {
    for (const KindRow& row : kKindRows) {
        if (row.category == kCategoryProject && row.format == format) return KindCodeOf(row);
    }
    return kUndefinedKind.code;
}

bool KindExtensionOf(char* dst, const char* path) {
    // The extension search crosses separators, so the extension can be as
    // long as the path.
    if (TextLength(path) > kMaxPathLength) return false;
    ExtensionOf(dst, path);
    return true;
}

const char* FileKind::ClassifyFile(const char* path) {
    const KindRow* row = RowOf(path);
    CopyTextBounded(kindName_, sizeof kindName_, row != nullptr ? row->name : kUndefinedKind.name);
    code_ = row != nullptr ? KindCodeOf(*row) : kUndefinedKind.code;
    return kindName_;
}

CountMode CountModeOfPath(const char* path) {
    const KindRow* row = RowOf(path);
    return row != nullptr ? row->mode : CountMode::kNone;
}

CountMode CountModeFor(KindCode chosen, const char* path) {
    CountMode mode = CountModeOf(chosen);
    return mode == CountMode::kPerFile ? CountModeOfPath(path) : mode;
}

std::string OfferedExtensionList(KindCategory category) {
    std::size_t length = OfferedExtensions(nullptr, 0, category);
    std::string list(length + 1, '\0');
    (void)OfferedExtensions(&list[0], list.size(), category);
    list.resize(length);
    return list;
}

std::size_t OfferedExtensions(char* out, std::size_t capacity, KindCategory category) {
    auto compose = [category](TextSink& sink) {
        bool first = true;
        for (const KindRow& row : kKindRows) {
            if (!row.offered || (category != kCategoryUndefined && row.category != category))
                continue;
            sink.Put(first ? "." : " .");
            sink.Put(row.extension);
            first = false;
        }
    };
    TextSink measure(nullptr, 0);
    compose(measure);
    if (measure.Length() >= capacity) return measure.Length();
    TextSink sink(out, capacity);
    compose(sink);
    sink.PutNul();
    return measure.Length();
}

}  // namespace lm
