#include "engine/kinds.h"

#include <gtest/gtest.h>

#include "engine/exclusions.h"

namespace lm {
namespace {

TEST(ClassifyFile, KnowsTheThirteenExtensions) {
    const struct {
        const char* path;
        const char* name;
        KindCode code;
    } cases[] = {
        {"a.c", "Cソースファイル", 0x010000},
        {"a.h", "Cヘッダファイル", 0x010000},
        {"a.cpp", "C++ソースファイル", 0x010000},
        {"a.hpp", "C++ヘッダファイル", 0x010000},
        {"a.def", "リンカ定義ファイル", 0x010001},
        {"a.rc", "リソーススクリプト", 0x010000},
        {"a.dsp", "Visual C++プロジェクト", 0x000100},
        {"a.dsw", "Visual C++ワークスペース", 0x000200},
        {"a.vbp", "Visual Basicプロジェクト", 0x000302},
        {"a.frm", "VBフォームファイル", 0x010002},
        {"a.bas", "標準モジュール", 0x010002},
        {"a.cls", "クラスモジュール", 0x010002},
        {"a.vcproj", "Visual C++.NET プロジェクト", 0x000400},
        {"MAIN.CPP", "C++ソースファイル", 0x010000},
        {"x.VcProj", "Visual C++.NET プロジェクト", 0x000400},
        {"a.tar.c", "Cソースファイル", 0x010000},
        {"C:\\src\\main.c", "Cソースファイル", 0x010000},
        {"Makefile", "<未定義>", 0xFF05FF},
        {"notes.", "<未定義>", 0xFF05FF},
        {"C:\\old.src\\Makefile", "<未定義>", 0xFF05FF},
        {"a.cc", "<未定義>", 0xFF05FF},
        {"a.c ", "<未定義>", 0xFF05FF},
        {"", "<未定義>", 0xFF05FF},
    };
    for (const auto& c : cases) {
        FileKind kind;
        EXPECT_EQ(kind.Code(), 0u);
        EXPECT_STREQ(kind.ClassifyFile(c.path), c.name) << c.path;
        EXPECT_EQ(kind.Code(), c.code) << c.path;
    }
}

TEST(KindCode, FieldsAreItsBytes) {
    EXPECT_EQ(CountModeOf(0x000302), 2);
    EXPECT_EQ(ProjectFormatOf(0x000302), 3);
    EXPECT_EQ(KindCategoryOf(0x000302), 0);
    EXPECT_EQ(CountModeOf(0xFF05FF), 0xFF);
    EXPECT_EQ(ProjectFormatOf(0xFF05FF), 5);
    EXPECT_EQ(KindCategoryOf(0xFF05FF), 0xFF);
}

TEST(AdmitFile, ExcludesByExtensionAndFlags) {
    const struct {
        const char* path;
        ScanFlags flags;  // as ticked; SCAN_KNOWN_ONLY is added
        bool admitted;
    } cases[] = {
        {"a.c", 0xE2, true},
        {"a.CPP", 0xE2, true},
        {"f.frm", 0xE2, true},
        {"m.bas", 0xE2, true},
        {"k.cls", 0xE2, true},
        {"a.h", 0, true},
        {"a.h", EXCLUDE_HEADER, false},
        {"a.HPP", EXCLUDE_HEADER, false},
        {"a.hpp", EXCLUDE_RESOURCE, true},
        {"r.rc", EXCLUDE_RESOURCE, false},
        {"r.rc", EXCLUDE_DEF, true},
        {"d.def", EXCLUDE_DEF, false},
        {"d.def", 0, true},
        {"readme.txt", 0, false},
        {"res\\app.ico", 0, false},
        {"p.dsp", 0, false},
        {"Makefile", 0, false},
        {"", 0, false},
        {"a.c", EXCLUDE_COMMENTS, true},
    };
    for (const auto& c : cases) {
        bool admitted = (ExclusionClassOf(c.path) & (c.flags | SCAN_KNOWN_ONLY)) == 0;
        EXPECT_EQ(admitted, c.admitted) << c.path << " " << c.flags;
    }
}

}  // namespace
}  // namespace lm
