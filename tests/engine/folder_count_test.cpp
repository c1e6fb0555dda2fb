// A chosen folder counts like a project: every source file under it, sorted
// as Windows sorts paths, the build and version-control folders passed over
// unless kept, a link back up the tree followed once.
#include <gtest/gtest.h>
#include <string>

#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace lm {
namespace {

bool MakeDirLink(const std::string& link, const std::string& target) {
#if defined(_WIN32)
    // Vista's call, looked up: the build targets systems before it.
    using CreateLink = BOOLEAN(WINAPI*)(const char*, const char*, DWORD);
    auto create = reinterpret_cast<CreateLink>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "CreateSymbolicLinkA")));
    constexpr DWORD kDirectoryLink = 1;  // SYMBOLIC_LINK_FLAG_DIRECTORY
    return create != nullptr && create(link.c_str(), target.c_str(), kDirectoryLink) != 0;
#else
    return symlink(target.c_str(), link.c_str()) == 0;
#endif
}

class FolderCount : public test::CountFixture {
  protected:
    void SetUp() override {
        // 表 (0x95 0x5C) is one name of code page 932, not a name and a separator.
        ASSERT_TRUE(codePage_.Active());
        ASSERT_TRUE(dir_.Write("tree/main.c", "int main;\n"));
        ASSERT_TRUE(dir_.Write("tree/B.H", "// b\n#define B\n"));
        ASSERT_TRUE(dir_.Write("tree/a.cpp", "\n"));
        ASSERT_TRUE(dir_.Write("tree/notes.txt", "not counted\n"));
        ASSERT_TRUE(dir_.Write("tree/app.dsp", "SOURCE=.\\main.c\n"));
        ASSERT_TRUE(dir_.Write("tree/ui/Form1.frm", "' form\nx = 1\n"));
        ASSERT_TRUE(dir_.Write("tree/ui/\x95\x5C/m.bas", "x\n"));
        ASSERT_TRUE(dir_.Write("tree/lib.def", "; def\nEXPORTS\n"));
        for (const char* skipped :
             {"bin", "obj", "Debug", "release", "X64", "ipch", ".git", ".svn", ".hg", ".vs"}) {
            ASSERT_TRUE(dir_.Write(std::string("tree/") + skipped + "/gen.c", "int gen;\n"));
        }
        ASSERT_TRUE(dir_.Write("tree/src/bin2/kept.c", "int kept;\n"));
    }

    test::CodePageScope codePage_{kCodePageShiftJis};
};

TEST_F(FolderCount, EverySourceFileSortedAsWindowsSortsPaths) {
    ASSERT_EQ(CountChosen(dir_.Join("tree")), CountOutcome::kOk);
    EXPECT_EQ(result_.kindName, "フォルダ");
    EXPECT_EQ(result_.kind, kFolderKind.code);
    EXPECT_EQ(result_.chosenName, "tree");
    EXPECT_EQ(test::Listed(result_),
              "a.cpp|B.H|lib.def|main.c|src\\bin2\\kept.c|ui\\Form1.frm|ui\\\x95\x5C\\m.bas|");
    // Each under its own rule: "//", ";" and "'" comment lines.
    ASSERT_EQ(CountChosen(dir_.Join("tree"), kExcludeComments | kExcludeBlank), CountOutcome::kOk);
    EXPECT_EQ(result_.totalLines, 6);  // #define, EXPORTS, int main, kept, x = 1, x
    EXPECT_EQ(result_.fileCount, 7);
}

TEST_F(FolderCount, ExclusionsAndTheSameFiguresOnEveryThreadCount) {
    ASSERT_EQ(CountChosen(dir_.Join("tree"), kExcludeHeader | kExcludeDef, 1), CountOutcome::kOk);
    std::string one = FormatTsv(result_);
    EXPECT_EQ(result_.fileCount, 5);
    ASSERT_EQ(CountChosen(dir_.Join("tree"), kExcludeHeader | kExcludeDef, 8), CountOutcome::kOk);
    EXPECT_EQ(FormatTsv(result_), one);
    // A trailing separator names the same folder.
    ASSERT_EQ(
        CountChosen(dir_.Join("tree") + test::NativeSeparator(), kExcludeHeader | kExcludeDef, 8),
        CountOutcome::kOk);
    EXPECT_EQ(FormatTsv(result_), one);
    EXPECT_EQ(result_.chosenName, "tree");
}

TEST_F(FolderCount, AllDirsKeepsTheSkippedFolders) {
    CountRequest request;
    std::string path = dir_.Join("tree");
    request.path = path.c_str();
    request.allDirs = true;
    ASSERT_EQ(RunCount(request, result_), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 17);
    EXPECT_NE(test::Listed(result_).find(".git\\gen.c|"), std::string::npos);
    EXPECT_NE(test::Listed(result_).find("bin\\gen.c|"), std::string::npos);
}

TEST_F(FolderCount, ALinkBackUpTheTreeIsFollowedOnce) {
    if (!MakeDirLink(dir_.Join("tree/ui/up"), dir_.Join("tree")) ||
        !MakeDirLink(dir_.Join("tree/zz"), dir_.Join("tree/src"))) {
        GTEST_SKIP() << "this system makes no directory links here";
    }
    ASSERT_EQ(CountChosen(dir_.Join("tree")), CountOutcome::kOk);
    // Nothing twice: tree\ui\up is tree itself, tree\zz is tree\src.
    EXPECT_EQ(test::Listed(result_),
              "a.cpp|B.H|lib.def|main.c|src\\bin2\\kept.c|ui\\Form1.frm|ui\\\x95\x5C\\m.bas|");
}

TEST_F(FolderCount, AnEmptyFolderAndOneThatIsNot) {
    ASSERT_TRUE(dir_.MakeDir("empty"));
    ASSERT_EQ(CountChosen(dir_.Join("empty")), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 0);
    EXPECT_EQ(CountChosen(dir_.Join("none")), CountOutcome::kUnknownKind);
}

}  // namespace
}  // namespace lm
