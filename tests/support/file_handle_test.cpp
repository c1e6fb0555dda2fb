#include "support/file_handle.h"

#include <gtest/gtest.h>
#include <string>

#include "tests/common/temp_dir.h"

namespace lm {
namespace {

TEST(FileHandle, ReadsAWholeFile) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.txt", std::string("hello\0world", 11)));
    FileHandle f;
    ASSERT_TRUE(NativeFileTraits::IsValid(f.OpenRead(dir.Join("a.txt").c_str())));
    ASSERT_EQ(f.Size(), 11u);
    char buffer[16] = {};
    ASSERT_EQ(f.Read(buffer, 11), 0);
    EXPECT_EQ(f.BytesRead(), 11u);
    EXPECT_EQ(std::string(buffer, 11), std::string("hello\0world", 11));
    EXPECT_EQ(f.Close(), 0);
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(f.Close(), 1);
}

TEST(FileHandle, ReadAtTheEndDeliversWhatThereIs) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.txt", "abc"));
    FileHandle f;
    ASSERT_TRUE(NativeFileTraits::IsValid(f.OpenForCount(dir.Join("a.txt").c_str())));
    char buffer[16] = {};
    ASSERT_EQ(f.Read(buffer, 10), 0);
    EXPECT_EQ(f.BytesRead(), 3u);
}

TEST(FileHandle, OpensOnlyExistingRegularFiles) {
    test::TempDir dir;
    ASSERT_TRUE(dir.MakeDir("sub"));
    for (const std::string& path : {dir.Join("absent.c"), dir.Join("sub"), std::string()}) {
        FileHandle f;
        EXPECT_FALSE(NativeFileTraits::IsValid(f.OpenRead(path.c_str()))) << path;
        EXPECT_FALSE(f.IsOpen());
        FileHandle g;
        EXPECT_FALSE(NativeFileTraits::IsValid(g.OpenForCount(path.c_str()))) << path;
    }
}

TEST(FileHandle, BackslashesSeparateToo) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("sub/a.c", "x"));
    FileHandle f;
    EXPECT_TRUE(NativeFileTraits::IsValid(f.OpenRead((dir.Path() + "\\sub\\a.c").c_str())));
}

#if defined(_WIN32)
TEST(FileHandle, AFileHeldOpenCannotBeOpenedAgain) {
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("a.c", "x"));
    FileHandle first;
    ASSERT_TRUE(NativeFileTraits::IsValid(first.OpenRead(dir.Join("a.c").c_str())));
    FileHandle second;
    EXPECT_FALSE(NativeFileTraits::IsValid(second.OpenRead(dir.Join("a.c").c_str())));
    first.Close();
    EXPECT_TRUE(NativeFileTraits::IsValid(second.OpenRead(dir.Join("a.c").c_str())));
}
#endif

TEST(NativeFileTraits, KnowsEveryInvalidValue) {
    EXPECT_FALSE(NativeFileTraits::IsValid(NativeFileTraits::Invalid()));
#if defined(_WIN32)
    EXPECT_FALSE(NativeFileTraits::IsValid(nullptr));
#endif
}

}  // namespace
}  // namespace lm
