#include "shell/chooser_filter.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/kinds.h"

namespace lm {
namespace {

// The file chooser's pairs, in the dialog's order. Each names table rows by
// extension, in the order its patterns list them; a group without
// extensions offers every offered row and its label is the title alone.
struct ChooserGroup {
    const char* title;
    const char* extensions;  // separated by single spaces
};

constexpr ChooserGroup kChooserGroups[] = {
    {"全てのサポートファイル", nullptr},
    {"Visual Studio ソリューション", "sln slnx"},
    {"Visual C++ プロジェクト", "dsp"},
    {"Visual C++ ワークスペース", "dsw"},
    {"Visual C++.NET プロジェクト", "vcproj"},
    {"Visual C++ プロジェクト", "vcxproj"},
    {"C / C++ ファイル", "c h cpp hpp rc def cc cxx hh hxx inl"},
    {"Visual Basic プロジェクト", "vbp"},
    {"Visual Basic プロジェクト グループ", "vbg"},
    {"Visual Basic .NET プロジェクト", "vbproj"},
    {"Visual Basic ファイル", "frm bas cls ctl dsr pag dob vb"},
    {"C# プロジェクト", "csproj"},
    {"C# ファイル", "cs"},
};

// Calls visit(extension, length) for each extension of the group, in order.
template <typename Visit>
constexpr void ForEachExtension(const ChooserGroup& group, Visit visit) {
    if (group.extensions == nullptr) {
        for (const KindRow& row : kKindRows) {
            if (row.offered) visit(row.extension, ConstTextLength(row.extension));
        }
        return;
    }
    const char* p = group.extensions;
    while (*p != '\0') {
        std::size_t n = 0;
        while (p[n] != '\0' && p[n] != ' ') ++n;
        visit(p, n);
        p += n;
        if (*p == ' ') ++p;
    }
}

// Every extension a group names is an offered row's.
constexpr bool GroupsNameOfferedRows() {
    bool named = true;
    for (const ChooserGroup& group : kChooserGroups) {
        ForEachExtension(group, [&named](const char* extension, std::size_t length) {
            std::size_t row = KindRowIndexOf(extension, length);
            if (length == 0 || row == kKindCount || !kKindRows[row].offered) named = false;
        });
    }
    return named;
}
static_assert(GroupsNameOfferedRows());

// "*.a" and "*.b" joined by separator.
void PutPatterns(std::string& out, const ChooserGroup& group, char separator) {
    bool first = true;
    ForEachExtension(group, [&](const char* extension, std::size_t length) {
        if (!first) out += separator;
        out += "*.";
        out.append(extension, length);
        first = false;
    });
}

}  // namespace

std::size_t ChooserFilter(char* out, std::size_t capacity) try {
    std::string filter;
    for (const ChooserGroup& group : kChooserGroups) {
        filter += group.title;
        if (group.extensions != nullptr) {
            filter += '(';
            PutPatterns(filter, group, ',');
            filter += ')';
        }
        filter += '\0';
        PutPatterns(filter, group, ';');
        filter += '\0';
    }
    filter += '\0';
    // A buffer too small is left as it was.
    if (filter.size() <= capacity) std::memcpy(out, filter.data(), filter.size());
    return filter.size();
} catch (const std::bad_alloc&) {
    return capacity + 1;
}

}  // namespace lm
