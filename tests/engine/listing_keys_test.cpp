// The keys of listed names: PathKey's quick way for plain names against
// NormalPath, which it stands for, and the table of keys against a plain
// hash map, on lists as long as a big project's.
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/listing.h"
#include "support/codepage.h"
#include "support/hashed_indices.h"
#include "support/path.h"
#include "tests/common/code_page_scope.h"

namespace lm {
namespace {

using test::CodePageScope;

class PathKeyTest : public ::testing::TestWithParam<unsigned> {
  protected:
    void SetUp() override {
        scope_ = std::make_unique<CodePageScope>(GetParam());
        if (!scope_->Active()) GTEST_SKIP() << "code page " << GetParam() << " not in force";
    }
    std::unique_ptr<CodePageScope> scope_;
};

TEST_P(PathKeyTest, FoldsAsNormalPathDoes) {
    const char* const cases[] = {
        "",        "a.c",      "src\\Main.cpp", "src/x/Y.h",   "a\\\\b.c",     "\\a.c",
        "a.c\\",   ".\\a.c",   "a\\.\\b.c",     "a\\..\\b.c",  "..\\a.c",      "...\\a.c",
        "a.\\b.c", "C:\\x.c",  "c:x.c",         "1:x.c",       "//server/s/a", ".",
        "..",      "a/./../b", "\x95\x5C.c",    "\x95\x5C\\a", "\x95/a.c",     "a\\\x82\x61.c",
        "\x95",    "a..\\b",   "~\\-_ .c",
    };
    for (const char* path : cases) {
        std::string text(path);
        EXPECT_EQ(PathKey(text.c_str(), text.size()), NormalPath(text, '\\', true)) << text;
    }
}

// Random names of every kind, one key made after another in the same
// storage: each as NormalPath folds it.
TEST_P(PathKeyTest, FoldsRandomNamesAsNormalPathDoes) {
    const char* const names[] = {"src", "SRC", "a",          "Z9",         ".",   "..",
                                 "",    "C:",  "\x95\x5C",   "\x95",       "x.c", "a.",
                                 "~",   "b_B", "\x82\x61.c", "\x83\x5C.h", "...", "\xC3\xA9"};
    std::mt19937 random(7);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::string key;
    for (int i = 0; i < 100000; ++i) {
        std::string path;
        std::size_t depth = 1 + pick(5);
        for (std::size_t n = 0; n < depth; ++n) {
            if (n > 0) path += pick(3) == 0 ? '/' : '\\';
            path += names[pick(sizeof names / sizeof names[0])];
        }
        PathKeyInto(path.c_str(), path.size(), key);
        ASSERT_EQ(key, NormalPath(path, '\\', true)) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(CodePages, PathKeyTest,
                         ::testing::Values(kCodePageUtf8, kCodePageShiftJis));

// A long list of keys, many of them again: the listing's table of hashed
// indices, each key told by the name it stands for, answers as a hash map
// of the first index does, grown as it goes or reserved at once, twice.
TEST(ListedKeys, AnswersAsAHashMapOfTheFirstIndex) {
    std::mt19937 random(11);
    std::vector<std::string> keys;
    for (int i = 0; i < 300000; ++i) {
        std::string key = "SRC\\" + std::to_string(random() % 120000) + "\\F.C";
        if (i % 7 == 0) key.clear();  // the empty key is a key too
        if (i % 11 == 0) key = std::string(1 + random() % 300, 'K');
        keys.push_back(key);
    }
    constexpr std::uint32_t kAdded = 0xFFFFFFFFu;
    for (int round = 0; round < 2; ++round) {
        for (bool reserve : {false, true}) {
            HashedIndices table;
            if (reserve) table.Reserve(keys.size());
            std::unordered_map<std::string, std::uint32_t> plain;
            for (std::uint32_t i = 0; i < keys.size(); ++i) {
                auto added = plain.emplace(keys[i], i);
                std::uint32_t expected = added.second ? kAdded : added.first->second;
                std::uint32_t held = kAdded;
                std::uint32_t hash = HashOfKey(keys[i]);
                (void)table.Find(hash, [&](std::uint32_t index) {
                    if (keys[index] != keys[i]) return false;
                    held = index;
                    return true;
                });
                if (held == kAdded) table.Insert(hash, i);
                ASSERT_EQ(held, expected) << i << " " << keys[i];
            }
            EXPECT_EQ(table.Size(), plain.size());
        }
    }
}

// Every listed name with its status, each followed by "|".
std::string ListedWithStatus(const CountResult& result) {
    std::string out;
    for (const FileEntry& e : result.files) {
        out +=
            std::string(e.path, e.length) + ":" + std::to_string(static_cast<int>(e.status)) + "|";
    }
    return out;
}

// A long list added at once, its keys made on threads, lists what adding
// the names one by one lists: plain names and the others (".", "..", a
// drive, 0x5C second bytes, too long for a key), many in other letters.
TEST_P(PathKeyTest, AddingAListAtOnceListsAsOneByOne) {
    const char* const names[] = {"src", "SRC", "a",   "Z9",       "..",         ".",
                                 "x.c", "X.C", "..a", "\x95\x5C", "\x82\x61.c", "C:"};
    std::mt19937 random(13);
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    std::vector<std::string> paths;
    for (int i = 0; i < 60000; ++i) {
        std::string path;
        std::size_t depth = 1 + pick(5);
        for (std::size_t n = 0; n < depth; ++n) {
            if (n > 0) path += pick(3) == 0 ? '/' : '\\';
            path += names[pick(sizeof names / sizeof names[0])];
        }
        paths.push_back(path);
    }
    paths.push_back(std::string(kLongestWindowsPath + 1, 'a'));
    paths.push_back(std::string(kLongestWindowsPath + 1, 'A'));
    std::vector<const char*> values;
    for (const std::string& p : paths) values.push_back(p.c_str());
    for (bool once : {true, false}) {
        // One by one, after a name that some of the list's spell again.
        CountResult plain;
        Listing oneByOne(plain);
        if (once) oneByOne.ListEachFileOnce();
        ASSERT_TRUE(oneByOne.AddFile("SRC\\A"));
        for (const char* v : values) ASSERT_TRUE(oneByOne.AddFile(v));
        std::string expected = ListedWithStatus(plain);
        if (once) {
            ASSERT_LT(plain.files.size(), values.size() / 2);  // many names are one file
        }
        for (unsigned threads : {1u, 2u, 8u, 16u, 16u}) {
            CountResult result;
            Listing listing(result);
            if (once) listing.ListEachFileOnce();
            ASSERT_TRUE(listing.AddFile("SRC\\A"));
            ASSERT_TRUE(listing.AddFiles(values, threads));
            EXPECT_EQ(ListedWithStatus(result), expected) << once << ", " << threads << " threads";
        }
    }
}

}  // namespace
}  // namespace lm
