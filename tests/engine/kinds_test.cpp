/*
 * Checks how a path's extension decides everything the count does with a file.
 * FileKind::ClassifyFile turns a path into a display name and a packed code, and free functions
 * read the comment rule, project format and category back out of that code or work from the path
 * directly. Most tests run tables of paths through these functions; the last one counts real
 * files. Tests that use Shift_JIS paths first create a CodePage932 and assert that it took effect,
 * because those bytes are split into characters by the code page in force.
 */
#include "engine/kinds.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/exclusions.h"
#include "support/codepage.h"
#include "tests/common/count_fixture.h"

namespace lm {
namespace {

// Paths below carry 表 (0x95 0x5C), 能 (0x94 0x5C) and ソ (0x83 0x5C): each
// ends in a byte that is a backslash, which must not end a name early.
class CodePage932 {
  public:
    // UseAnsiCodePage returns 0 when the page is in use. The result is only stored here, so each
    // test has to assert Chosen() before it relies on double-byte names.
    CodePage932() : chosen_(UseAnsiCodePage(932) == 0) {}
    // Runs however the test ends, also when an ASSERT returns early, so later tests don't inherit
    // page 932. The object must therefore be a named local that lives as long as the test.
    ~CodePage932() { UseAnsiCodePage(65001); }  // the POSIX build's own; Windows keeps its
    bool Chosen() const { return chosen_; }

  private:
    bool chosen_;
};

// The extension in lower case, upper case and alternating case.
std::vector<std::string> CaseVariants(const std::string& extension) {
    std::string upper = extension;
    std::string alternating = extension;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        // Computed for every character but used only when the check below finds a lower-case
        // letter.
        char u = static_cast<char>(extension[i] - 'a' + 'A');
        if (extension[i] >= 'a' && extension[i] <= 'z') {
            upper[i] = u;
            // Upper case falls on even positions, so "cpp" gives "CpP". For a one-letter extension
            // this is the same as the upper-case form.
            if (i % 2 == 0) alternating[i] = u;
        }
    }
    return {extension, upper, alternating};
}

// Every file name a kind might come in: plain, in folders, after another
// dot, under Japanese names.
const char* const kStems[] = {
    "a",
    "C:\\src\\main",
    "a.tar",
    "..\\lib/util",
    "\x95\x5C\\\x94\x5C",
    "C:\\\x83\x5C\\\x95\x5C\x94\x5C",
};

struct KindCase {
    // Without the dot; the test puts it in.
    const char* extension;
    const char* name;
};

// Display names are not unique: cpp, cc and cxx share one, as do sln and slnx. A name therefore
// can't be turned back into an extension. A new kind needs a row here as well as in the table of
// JSON codes.
const KindCase kEveryKind[] = {
    {"c", "Cソースファイル"},
    {"h", "Cヘッダファイル"},
    {"cpp", "C++ソースファイル"},
    {"hpp", "C++ヘッダファイル"},
    {"def", "リンカ定義ファイル"},
    {"rc", "リソーススクリプト"},
    {"dsp", "Visual C++プロジェクト"},
    {"dsw", "Visual C++ワークスペース"},
    {"vbp", "Visual Basicプロジェクト"},
    {"frm", "VBフォームファイル"},
    {"bas", "標準モジュール"},
    {"cls", "クラスモジュール"},
    {"vcproj", "Visual C++.NET プロジェクト"},
    {"sln", "Visual Studio ソリューション"},
    {"slnx", "Visual Studio ソリューション"},
    {"vcxproj", "Visual C++ プロジェクト (MSBuild)"},
    {"vcxitems", "Visual C++ 共有項目"},
    {"vbproj", "Visual Basic .NET プロジェクト"},
    {"vbg", "Visual Basic プロジェクト グループ"},
    {"vb", "VB.NET ソースファイル"},
    {"cc", "C++ソースファイル"},
    {"cxx", "C++ソースファイル"},
    {"hh", "C++ヘッダファイル"},
    {"hxx", "C++ヘッダファイル"},
    {"inl", "C++ヘッダファイル"},
    {"cs", "C# ソースファイル"},
    {"csproj", "C# プロジェクト"},
    {"shproj", "共有プロジェクト"},
    {"projitems", "共有プロジェクト項目"},
    {"ctl", "ユーザーコントロール"},
    {"dsr", "デザイナ"},
    {"pag", "プロパティページ"},
    {"dob", "ユーザードキュメント"},
};

TEST(ClassifyFile, NamesEveryExtensionInAnyCaseUnderAnyName) {
    // Must come before the first path is classified. Under another code page the second byte of 表
    // could be taken for a separator.
    CodePage932 codePage;
    ASSERT_TRUE(codePage.Chosen())
        << "the ANSI code page must be 932 (LANG=ja_JP.UTF-8 under Wine)";
    for (const KindCase& c : kEveryKind) {
        for (const std::string& extension : CaseVariants(c.extension)) {
            for (const char* stem : kStems) {
                // 33 extensions in 3 spellings under 6 stems make 594 paths. With the stem "a.tar"
                // the path is "a.tar.c", where only the last dot may decide.
                std::string path = std::string(stem) + "." + extension;
                FileKind kind;
                // STREQ compares the text, so the kind may return any pointer to the right name.
                EXPECT_STREQ(kind.ClassifyFile(path.c_str()), c.name) << path;
                EXPECT_NE(kind.Code(), kUndefinedKind.code) << path;
                // The same object, asked again, answers the same.
                EXPECT_STREQ(kind.ClassifyFile(path.c_str()), c.name) << path;
            }
        }
    }
}

TEST(ClassifyFile, AnythingElseIsUndefined) {
    CodePage932 codePage;
    ASSERT_TRUE(codePage.Chosen());
    // Near misses: an extension with a letter too many or too few, a space inside or after it, a
    // dot that belongs to a folder, a separator after the extension, and a bare "cpp" with no dot.
    // In "\x95\x5C.c\x95\x5C" a double-byte character follows ".c", so the extension is longer
    // than "c" and its 0x5C is no separator.
    const char* const paths[] = {
        "Makefile",
        "notes.",
        "C:\\old.src\\Makefile",
        "a.ccc",
        "a.c ",
        "a. c",
        "",
        "a.vbs",
        "a.sln.bak",
        "a.slnxx",
        "a.v",
        "a.hhh",
        "a.in",
        "cpp",
        ".vcxproj.user",
        "a.vcx proj",
        "\x95\x5C.c\x95\x5C",
        "\x83\x5C",
        "a.c\\b",
        "a.cpp/",
    };
    for (const char* path : paths) {
        FileKind kind;
        EXPECT_STREQ(kind.ClassifyFile(path), "<未定義>") << path;
        // An unknown file has a code of its own, which differs from the 0 of an object that has
        // not classified anything yet.
        EXPECT_EQ(kind.Code(), 0xFF05FFu) << path;
    }
}

TEST(ClassifyFile, ALaterAnswerReplacesAnEarlierOne) {
    FileKind kind;
    // Before the first ClassifyFile the code is 0.
    EXPECT_EQ(kind.Code(), 0u);
    EXPECT_STREQ(kind.ClassifyFile("a.vcxproj"), "Visual C++ プロジェクト (MSBuild)");
    EXPECT_STREQ(kind.ClassifyFile("a.vb"), "VB.NET ソースファイル");
    // The name and the code are both replaced on each call. The low byte 02 is the apostrophe
    // rule, the middle byte 00 means no project format, and the high byte 01 marks a source.
    EXPECT_EQ(kind.Code(), 0x010002u);
    EXPECT_STREQ(kind.ClassifyFile("a"), "<未定義>");
    EXPECT_EQ(kind.Code(), 0xFF05FFu);
}

TEST(ClassifyFile, NamesOfAPathBufferAndNoLonger) {
    // 255 bytes, so ".inl" makes exactly 259, the longest path accepted, and one more "n" makes
    // 260. The same limit holds for the other two functions: "nn.vb" makes 260 and is refused,
    // "nn.c" makes 259 and is a source, and "nnn.c" makes 260 and is unknown.
    std::string name(259 - 4, 'n');
    FileKind kind;
    EXPECT_STREQ(kind.ClassifyFile((name + ".inl").c_str()), "C++ヘッダファイル");
    EXPECT_STREQ(kind.ClassifyFile((name + "n.inl").c_str()), "<未定義>");
    EXPECT_EQ(CountModeOfPath((name + ".vb").c_str()), CountMode::kApostrophe);
    EXPECT_EQ(CountModeOfPath((name + "nn.vb").c_str()), CountMode::kNone);
    EXPECT_EQ(ExclusionClassOf((name + "nn.c").c_str()), 0u);
    EXPECT_EQ(ExclusionClassOf((name + "nnn.c").c_str()), kUnknownExclusionClass);
}

// linemeasure-cli prints these numbers as JSON "kind_code", and callers keep
// them: a kind's number never changes, and each field reads back.
TEST(KindCodeContract, JsonKindCodesNeverChange) {
    // A code holds the category in its high byte, the project format in the middle one and the
    // comment rule in the low one. 0x000C03 is thus a project (00), format 0C, counted per file
    // (03). Format 05 belongs to the undefined kind, so the project formats here run from 01 to 04
    // and from 06 to 0E.
    const struct {
        const char* path;
        KindCode code;
        CountMode mode;
        ProjectFormat format;
        KindCategory category;
    } cases[] = {
        {"a.c", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.h", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.cpp", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.hpp", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.rc", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.def", 0x010001, CountMode::kSemicolon, ProjectFormat::kNone, kCategorySource},
        {"a.frm", 0x010002, CountMode::kApostrophe, ProjectFormat::kNone, kCategorySource},
        {"a.bas", 0x010002, CountMode::kApostrophe, ProjectFormat::kNone, kCategorySource},
        {"a.cls", 0x010002, CountMode::kApostrophe, ProjectFormat::kNone, kCategorySource},
        {"a.dsp", 0x000100, CountMode::kCStyle, ProjectFormat::kDsp, kCategoryProject},
        {"a.dsw", 0x000200, CountMode::kCStyle, ProjectFormat::kDsw, kCategoryProject},
        {"a.vbp", 0x000302, CountMode::kApostrophe, ProjectFormat::kVbp, kCategoryProject},
        {"a.vcproj", 0x000400, CountMode::kCStyle, ProjectFormat::kVcproj, kCategoryProject},
        {"a", 0xFF05FF, CountMode::kNone, ProjectFormat::kUndefined, kCategoryUndefined},
        {"a.cc", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.cxx", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.hh", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.hxx", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.inl", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.vb", 0x010002, CountMode::kApostrophe, ProjectFormat::kNone, kCategorySource},
        {"a.sln", 0x000603, CountMode::kPerFile, ProjectFormat::kSln, kCategoryProject},
        {"a.slnx", 0x000703, CountMode::kPerFile, ProjectFormat::kSlnx, kCategoryProject},
        {"a.vcxproj", 0x000803, CountMode::kPerFile, ProjectFormat::kVcxproj, kCategoryProject},
        {"a.vcxitems", 0x000903, CountMode::kPerFile, ProjectFormat::kVcxitems, kCategoryProject},
        {"a.vbproj", 0x000A03, CountMode::kPerFile, ProjectFormat::kVbproj, kCategoryProject},
        {"a.vbg", 0x000B03, CountMode::kPerFile, ProjectFormat::kVbg, kCategoryProject},
        {"a.cs", 0x010000, CountMode::kCStyle, ProjectFormat::kNone, kCategorySource},
        {"a.csproj", 0x000C03, CountMode::kPerFile, ProjectFormat::kCsproj, kCategoryProject},
        {"a.shproj", 0x000D03, CountMode::kPerFile, ProjectFormat::kShproj, kCategoryProject},
        {"a.projitems", 0x000E03, CountMode::kPerFile, ProjectFormat::kProjitems, kCategoryProject},
    };
    for (const auto& c : cases) {
        FileKind kind;
        kind.ClassifyFile(c.path);
        EXPECT_EQ(kind.Code(), c.code) << c.path;
        // The field readers get the code from the table and not the one just computed, so a
        // classification error and a decoding error show up separately.
        EXPECT_EQ(CountModeOf(c.code), c.mode) << c.path;
        EXPECT_EQ(ProjectFormatOf(c.code), c.format) << c.path;
        EXPECT_EQ(KindCategoryOf(c.code), c.category) << c.path;
        // Packing the three fields again must give the same number, which holds only while none of
        // them spills into its neighbour.
        EXPECT_EQ(MakeKindCode(c.mode, c.format, c.category), c.code) << c.path;
    }
}

TEST(CountMode, OfAPathIsItsOwnExtensionsRule) {
    // Takes the path alone, with no project around it. A .vbp has the apostrophe rule for its own
    // text, a .sln only says that each file uses its own rule, and an unknown extension has no
    // rule.
    const struct {
        const char* path;
        CountMode mode;
    } cases[] = {
        {"a.c", CountMode::kCStyle},      {"A.INL", CountMode::kCStyle},
        {"x\\y.hxx", CountMode::kCStyle}, {"a.Def", CountMode::kSemicolon},
        {"a.vb", CountMode::kApostrophe}, {"Form1.FRM", CountMode::kApostrophe},
        {"a.txt", CountMode::kNone},      {"a", CountMode::kNone},
        {"", CountMode::kNone},           {"a.vbp", CountMode::kApostrophe},
        {"a.sln", CountMode::kPerFile},   {"res\\a.ico", CountMode::kNone},
    };
    for (const auto& c : cases) EXPECT_EQ(CountModeOfPath(c.path), c.mode) << c.path;
}

// A project of the older kinds counts every file under the project's rule; a
// newer one under each file's own rule.
TEST(CountMode, ForAListedFileFollowsTheChosenKind) {
    // A chosen .vbp carries the apostrophe rule in its code, so even a.c listed in it is counted
    // that way. A chosen .vcxproj carries kPerFile, so a.c falls back to the C-style rule and
    // a.def to the semicolon rule. Under a per-file project a .txt has no rule at all.
    const struct {
        const char* chosen;
        const char* listed;
        CountMode mode;
    } cases[] = {
        {"p.vbp", "a.c", CountMode::kApostrophe},     {"p.vbp", "m.bas", CountMode::kApostrophe},
        {"p.dsp", "a.def", CountMode::kCStyle},       {"p.dsw", "f.frm", CountMode::kCStyle},
        {"p.vcproj", "a.vb", CountMode::kCStyle},     {"a.def", "a.def", CountMode::kSemicolon},
        {"p.vcxproj", "a.c", CountMode::kCStyle},     {"p.vcxproj", "a.def", CountMode::kSemicolon},
        {"s.sln", "m.vb", CountMode::kApostrophe},    {"s.slnx", "x.inl", CountMode::kCStyle},
        {"g.vbg", "m.BAS", CountMode::kApostrophe},   {"p.vbproj", "a.txt", CountMode::kNone},
        {"i.vcxitems", "a.cxx", CountMode::kCStyle},  {"p.csproj", "a.cs", CountMode::kCStyle},
        {"p.csproj", "m.vb", CountMode::kApostrophe}, {"s.shproj", "a.CS", CountMode::kCStyle},
        {"s.projitems", "a.txt", CountMode::kNone},
    };
    for (const auto& c : cases) {
        FileKind kind;
        kind.ClassifyFile(c.chosen);
        EXPECT_EQ(CountModeFor(kind.Code(), c.listed), c.mode) << c.chosen << " " << c.listed;
    }
}

TEST(ExclusionClass, ByExtension) {
    const struct {
        const char* path;
        // Zero means that no option can exclude the file. Headers, resources and definition files
        // each have the flag that excludes them, while project files and unknown extensions share
        // kUnknownExclusionClass.
        ScanFlags exclusion;
    } cases[] = {
        {"a.c", 0},
        {"a.cpp", 0},
        {"a.cc", 0},
        {"a.CXX", 0},
        {"a.frm", 0},
        {"a.bas", 0},
        {"a.cls", 0},
        {"a.vb", 0},
        {"a.h", kExcludeHeader},
        {"a.hpp", kExcludeHeader},
        {"a.hh", kExcludeHeader},
        {"a.HXX", kExcludeHeader},
        {"a.inl", kExcludeHeader},
        {"a.rc", kExcludeResource},
        {"a.def", kExcludeDef},
        {"a.dsp", kUnknownExclusionClass},
        {"a.sln", kUnknownExclusionClass},
        {"a.vcxitems", kUnknownExclusionClass},
        {"a.cs", 0},
        {"a.csproj", kUnknownExclusionClass},
        {"a.projitems", kUnknownExclusionClass},
        {"a.txt", kUnknownExclusionClass},
        {"", kUnknownExclusionClass},
    };
    for (const auto& c : cases) EXPECT_EQ(ExclusionClassOf(c.path), c.exclusion) << c.path;
}

TEST(AdmitFile, ExcludesByExtensionAndFlags) {
    const struct {
        const char* path;
        ScanFlags flags;  // as ticked; kScanKnownOnly is added
        bool admitted;
    } cases[] = {
        {"a.c", 0xE2, true},
        {"a.CPP", 0xE2, true},
        {"f.frm", 0xE2, true},
        {"m.bas", 0xE2, true},
        {"k.cls", 0xE2, true},
        {"a.h", 0, true},
        {"a.h", kExcludeHeader, false},
        {"a.HPP", kExcludeHeader, false},
        {"a.hpp", kExcludeResource, true},
        {"r.rc", kExcludeResource, false},
        {"r.rc", kExcludeDef, true},
        {"d.def", kExcludeDef, false},
        {"d.def", 0, true},
        {"readme.txt", 0, false},
        {"res\\app.ico", 0, false},
        {"p.dsp", 0, false},
        {"Makefile", 0, false},
        {"", 0, false},
        {"a.c", kExcludeComments, true},
        {"a.cc", 0xE2, true},
        {"a.cxx", 0xE2, true},
        {"m.vb", 0xE2, true},
        {"a.hh", 0, true},
        {"a.hh", kExcludeHeader, false},
        {"a.Hxx", kExcludeHeader, false},
        {"a.inl", kExcludeHeader, false},
        {"a.inl", kExcludeResource | kExcludeDef, true},
        // Leaving blank lines out is a counting option: it excludes no kind.
        {"a.inl", kExcludeBlank, true},
        {"a.c", kExcludeBlank | kExcludeComments, true},
        {"s.sln", 0, false},
        {"p.vcxproj", 0, false},
        {"i.vcxitems", 0, false},
        {"a.cs", 0xE2, true},
        {"p.csproj", 0, false},
        {"s.shproj", 0, false},
        {"\x95\x5C\\\x94\x5C.hh", kExcludeHeader, false},
        {"\x95\x5C\\\x83\x5C.cc", kExcludeHeader, true},
    };
    // The last two rows hold double-byte names, so the page must be set before the loop.
    CodePage932 codePage;
    ASSERT_TRUE(codePage.Chosen());
    for (const auto& c : cases) {
        // A file is admitted when its class has no bit in common with the flags. kScanKnownOnly is
        // always added, which turns away project files and unknown extensions even when nothing is
        // ticked. For example, a.h has the class kExcludeHeader: it passes with flags 0 and fails
        // with kExcludeHeader, while a.c has class 0 and always passes.
        bool admitted = (ExclusionClassOf(c.path) & (c.flags | kScanKnownOnly)) == 0;
        EXPECT_EQ(admitted, c.admitted) << c.path << " " << c.flags;
    }
}

TEST(OfferedExtensions, ListsTheKindsTheCountReads) {
    // The undefined category stands for no filter and lists sources and projects together. The
    // text is compared exactly, so order and single spaces count. .shproj and .projitems are
    // classified as projects but are not offered in any of the lists.
    const struct {
        KindCategory category;
        const char* text;
    } cases[] = {
        {kCategoryUndefined,
         ".c .cpp .h .hpp .rc .def .dsp .dsw .vcproj .vbp .frm .cls .bas .cc .cxx .hh .hxx .inl "
         ".sln .slnx .vcxproj .vcxitems .vbproj .vbg .vb .cs .csproj .ctl .dsr .pag .dob"},
        {kCategorySource,
         ".c .cpp .h .hpp .rc .def .frm .cls .bas .cc .cxx .hh .hxx .inl .vb .cs .ctl .dsr .pag "
         ".dob"},
        {kCategoryProject,
         ".dsp .dsw .vcproj .vbp .sln .slnx .vcxproj .vcxitems .vbproj .vbg .csproj"},
    };
    for (const auto& c : cases) {
        char out[kExtensionListCapacity];
        std::size_t length = OfferedExtensions(out, sizeof out, c.category);
        // The returned length leaves out the NUL, so it has to be below the capacity for the text
        // to have been written. The assertion stops the test before out is read unfilled.
        ASSERT_LT(length, sizeof out);
        EXPECT_EQ(length, std::string(c.text).size());
        EXPECT_STREQ(out, c.text);

        // One byte short of the NUL: nothing written, the length still told.
        std::string buffer(length + 4, '#');
        // The project list, for instance, is 73 bytes long: a capacity of 73 has no room for the
        // NUL and must leave every "#" in place, while 74 is just enough.
        EXPECT_EQ(OfferedExtensions(&buffer[0], length, c.category), length);
        EXPECT_EQ(buffer, std::string(length + 4, '#'));
        EXPECT_EQ(OfferedExtensions(&buffer[0], length + 1, c.category), length);
        // The three "#" left after the NUL show that nothing is written past the stated capacity.
        EXPECT_EQ(buffer, std::string(c.text) + '\0' + "###");

        // The string every message names.
        EXPECT_EQ(OfferedExtensionList(c.category), c.text);
    }
    char out[kExtensionListCapacity];
    // Leaving the category out must give a list of the same length as the undefined category, that
    // is, the unfiltered one.
    EXPECT_EQ(OfferedExtensions(out, sizeof out),
              OfferedExtensions(out, sizeof out, kCategoryUndefined));
}

// A chosen file of each newer source kind counts under its own rule. The
// text has two apostrophe comment lines, one C-style and none with ";".
class ChosenSourceKinds : public test::CountFixture {};

TEST_F(ChosenSourceKinds, CountUnderTheirOwnRule) {
    // 5 + 5 + 6 + 3 = 19 bytes and four line feeds. Without comments the apostrophe rule leaves 3
    // lines, the C-style rule 4 and the semicolon rule all 5, so each rule gives a different
    // number.
    const char text[] = "' a\r\n' b\r\n// c\r\nx\r\n";  // 5 lines
    const struct {
        const char* name;
        std::int64_t withComments;
        std::int64_t withoutComments;
    } cases[] = {
        {"m.vb", 5, 3},  {"a.cc", 5, 4},        {"a.cxx", 5, 4}, {"a.hh", 5, 4},
        {"a.hxx", 5, 4}, {"a.INL", 5, 4},       {"a.def", 5, 5}, {"\x95\x5C.vb", 5, 3},
        {"a.cs", 5, 4},  {"\x95\x5C.CS", 5, 4},
    };
    // Set before the files are written and chosen, because two of the names begin with 表.
    CodePage932 codePage;
    ASSERT_TRUE(codePage.Chosen());
    for (const auto& c : cases) {
        ASSERT_TRUE(dir_.Write(c.name, text)) << c.name;
        for (bool exclude : {false, true}) {
            // A fresh result for each count, so the figures of one run can't carry over into the
            // next.
            CountResult job;
            ASSERT_EQ(test::CountAs(job, dir_.Join(c.name), exclude ? kExcludeComments : 0),
                      CountOutcome::kOk)
                << c.name;
            EXPECT_EQ(job.fileCount, 1) << c.name;
            EXPECT_EQ(job.totalBytes, 19) << c.name;
            EXPECT_EQ(job.totalLines, exclude ? c.withoutComments : c.withComments) << c.name;
        }
    }
}

}  // namespace
}  // namespace lm
