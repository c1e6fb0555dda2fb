// The open-addressed index against std::unordered_multimap, at the sizes of
// real listings and with hashes made to collide.
#include "support/hashed_indices.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <unordered_map>
#include <vector>

namespace lm {
namespace {

struct Spread {
    const char* what;
    std::uint32_t count;
    std::uint32_t (*hashOf)(std::uint32_t index, std::mt19937& random);
};

const Spread kSpreads[] = {
    {"random hashes, a listing of 300 000 files", 300000,
     [](std::uint32_t, std::mt19937& random) { return static_cast<std::uint32_t>(random()); }},
    {"seven hashes shared by 20 000 indices", 20000,
     [](std::uint32_t i, std::mt19937&) { return i % 7 * 0x9E3779B9u; }},
    {"one hash for every index", 3000, [](std::uint32_t, std::mt19937&) { return 42u; }},
    {"hashes alike in their low bits", 50000,
     [](std::uint32_t i, std::mt19937&) { return i << 20; }},
    {"the hashes of adjacent slots", 50000, [](std::uint32_t i, std::mt19937&) { return i; }},
    {"a single index", 1, [](std::uint32_t, std::mt19937&) { return 0xFFFFFFFFu; }},
};

std::vector<std::uint32_t> Visited(const HashedIndices& table, std::uint32_t hash) {
    std::vector<std::uint32_t> seen;
    bool stopped = table.Find(hash, [&](std::uint32_t index) {
        seen.push_back(index);
        return false;
    });
    EXPECT_FALSE(stopped);
    std::sort(seen.begin(), seen.end());
    return seen;
}

TEST(HashedIndices, FindsWhatAMultimapFinds) {
    for (const Spread& spread : kSpreads) {
        std::mt19937 random(7);
        HashedIndices table;
        std::unordered_multimap<std::uint32_t, std::uint32_t> reference;
        std::vector<std::uint32_t> hashes;
        for (std::uint32_t i = 0; i < spread.count; ++i) {
            std::uint32_t hash = spread.hashOf(i, random);
            hashes.push_back(hash);
            table.Insert(hash, i);
            reference.emplace(hash, i);
        }
        ASSERT_EQ(table.Size(), spread.count) << spread.what;
        // Every hash inserted, each once, and a few that were not.
        std::vector<std::uint32_t> asked = hashes;
        std::sort(asked.begin(), asked.end());
        asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
        for (std::uint32_t extra : {1u, 77u, 0x80000000u, 0x12345678u}) asked.push_back(extra);
        for (std::uint32_t hash : asked) {
            std::vector<std::uint32_t> expected;
            auto range = reference.equal_range(hash);
            for (auto it = range.first; it != range.second; ++it) expected.push_back(it->second);
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(Visited(table, hash), expected) << spread.what << " hash " << hash;
        }
        // A look-up that is satisfied stops there and says so.
        std::uint32_t wanted = spread.count / 2;
        std::size_t calls = 0;
        EXPECT_TRUE(table.Find(hashes[wanted], [&](std::uint32_t index) {
            ++calls;
            return index == wanted;
        })) << spread.what;
        EXPECT_LE(calls, reference.count(hashes[wanted])) << spread.what;
    }
}

// Emptied, the table is filled again as new, and its earlier indices are gone.
TEST(HashedIndices, ClearedAndFilledAgain) {
    HashedIndices table;
    for (int round = 0; round < 2; ++round) {
        for (std::uint32_t i = 0; i < 1000; ++i) table.Insert(i % 10, i + 1000u * round);
        ASSERT_EQ(table.Size(), 1000u) << round;
        std::vector<std::uint32_t> three = Visited(table, 3);
        ASSERT_EQ(three.size(), 100u) << round;
        EXPECT_EQ(three.front(), 3u + 1000u * round) << round;
        EXPECT_EQ(three.back(), 993u + 1000u * round) << round;
        table.Clear();
        EXPECT_EQ(table.Size(), 0u);
        EXPECT_TRUE(Visited(table, 3).empty());
    }
}

// The hash is the same on every build: the 32-bit one and the 64-bit one
// list alike.
TEST(HashOfKey, IsFnv1aOfTheBytes) {
    const struct {
        const char* key;
        std::uint32_t hash;
    } cases[] = {
        {"", 2166136261u},
        {"a", 0xE40C292Cu},
        {"foobar", 0xBF9CF968u},
    };
    for (const auto& c : cases) EXPECT_EQ(HashOfKey(c.key), c.hash) << c.key;
    // The bytes of a code page 932 name with 0x5C as its second byte count.
    EXPECT_NE(HashOfKey("\x95\x5C.c"), HashOfKey("\x95/.c"));
}

}  // namespace
}  // namespace lm
