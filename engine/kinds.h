// Source kinds: what the chosen file's extension makes of it.
#pragma once

#include <cstdint>

namespace lm {

// Byte 0: CountMode; byte 1: ProjectFormat; byte 2: KindCategory; byte 3: 0.
using KindCode = std::uint32_t;

enum CountMode : std::uint8_t {
    kCountCStyle = 0,
    kCountSemicolon = 1,
    kCountApostrophe = 2,
    kCountNone = 0xFF,
};

enum ProjectFormat : std::uint16_t {
    kFormatNone = 0,
    kFormatDsp = 1,
    kFormatDsw = 2,
    kFormatVbp = 3,
    kFormatVcproj = 4,
    kFormatUndefined = 5,
};

enum KindCategory : std::uint8_t {
    kCategoryProject = 0,
    kCategorySource = 1,
    kCategoryUndefined = 0xFF,
};

constexpr std::uint8_t CountModeOf(KindCode code) {
    return code & 0xFF;
}
constexpr std::uint16_t ProjectFormatOf(KindCode code) {
    return (code >> 8) & 0xFF;
}
constexpr std::uint8_t KindCategoryOf(KindCode code) {
    return (code >> 16) & 0xFF;
}

struct KindEntry {
    const char* extension;
    const char* name;
    KindCode code;
};

// Tried in this order; extensions match as whole texts, ASCII case ignored.
constexpr KindEntry kKindTable[] = {
    {"c", "Cソースファイル", 0x010000},
    {"h", "Cヘッダファイル", 0x010000},
    {"cpp", "C++ソースファイル", 0x010000},
    {"hpp", "C++ヘッダファイル", 0x010000},
    {"def", "リンカ定義ファイル", 0x010001},
    {"rc", "リソーススクリプト", 0x010000},
    {"dsp", "Visual C++プロジェクト", 0x000100},
    {"dsw", "Visual C++ワークスペース", 0x000200},
    {"vbp", "Visual Basicプロジェクト", 0x000302},
    {"frm", "VBフォームファイル", 0x010002},
    {"bas", "標準モジュール", 0x010002},
    {"cls", "クラスモジュール", 0x010002},
    {"vcproj", "Visual C++.NET プロジェクト", 0x000400},
};

// Any other extension, the empty one included.
constexpr KindEntry kUndefinedKind = {"", "<未定義>", 0xFF05FF};

// Looks at the extension of the chosen file and names its kind.
class FileKind {
  public:
    static constexpr int kNameSize = 64;

    FileKind() = default;
    virtual ~FileKind() = default;

    // Sets the kind code and returns the display name, held by this object.
    const char* ClassifyFile(const char* path);
    KindCode Code() const { return code_; }

  private:
    KindCode code_ = 0;
    char kindName_[kNameSize] = {};
};

}  // namespace lm
