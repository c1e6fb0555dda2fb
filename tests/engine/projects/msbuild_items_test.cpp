// Projects of many items against a plain model of MSBuild's item rules: a
// list of items, each Remove a walk over every earlier item, each file
// listed once, first spelling first. Names are generated with what the
// compact item store and the hashed indices have to keep apart or bring
// together: code page 932 names whose second byte is 0x5C (表) or an ASCII
// letter (ア 0x83 0x41, ヂ 0x83 0x61), names longer than 32 767 bytes
// (listed missing, never merged or removed), names the code page cannot
// spell, duplicates spelt with "/", and Remove and Exclude names in
// another letter case, with "." and "x\.." steps.
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/count.h"
#include "engine/report/formatters.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/count_fixture.h"

namespace lm {
namespace {

enum class Kind { kAscii, kHyou, kA, kDi, kLong, kHangul };

// One file of the pool, by its id.
struct PoolName {
    Kind kind;
    std::string utf8;    // as the project writes it
    std::string system;  // as the listing shows it
    bool missingName;    // long, or not spelt by the code page: never excluded nor removed
};

// slash: "/" for the separator after a folder's name.
PoolName NameOf(std::uint32_t id, bool cp932, bool slash = false) {
    std::string n = std::to_string(id);
    std::string sep = slash ? "/" : "\\";
    Kind kind = id % 499 == 7  ? Kind::kLong
                : id % 97 == 5 ? Kind::kHangul
                               : static_cast<Kind>(id % 4);
    switch (kind) {
        case Kind::kAscii:
            return {kind, "src" + sep + "f" + n + ".c", "src" + sep + "f" + n + ".c", false};
        case Kind::kHyou:
            return {kind, "\xE8\xA1\xA8" + sep + "g" + n + ".cpp",
                    (cp932 ? "\x95\x5C" : "\xE8\xA1\xA8") + sep + "g" + n + ".cpp", false};
        case Kind::kA:
            return {kind, "\xE3\x82\xA2" + n + ".h",
                    (cp932 ? "\x83\x41" : "\xE3\x82\xA2") + n + ".h", false};
        case Kind::kDi:
            return {kind, "\xE3\x83\x82" + n + ".h",
                    (cp932 ? "\x83\x61" : "\xE3\x83\x82") + n + ".h", false};
        case Kind::kLong: {
            std::string name = "long" + n + std::string(33000, 'a') + ".c";
            return {kind, name, name, true};
        }
        case Kind::kHangul:
            return {kind, "\xED\x95\x9C" + n + ".cpp", (cp932 ? "?" : "\xED\x95\x9C") + n + ".cpp",
                    cp932};
    }
    return {};
}

// The same file, written another way: letters in upper case, a "." step, a
// "x\.." step, or "/" for the first separator.
std::string Respelt(const std::string& utf8, unsigned how) {
    std::string s = utf8;
    switch (how % 4) {
        case 0:
            for (char& c : s) {
                if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
            }
            return s;
        case 1:
            return ".\\" + s;
        case 2:
            return "x\\..\\" + s;
        default: {
            std::size_t sep = s.find('\\');
            if (sep != std::string::npos) s[sep] = '/';
            return s;
        }
    }
}

struct ModelItem {
    bool compile;  // ClCompile, else ClInclude
    std::uint32_t id;
    std::string listed;
    bool removed;
};

struct Generated {
    std::string project;
    std::string listed;                 // what the count lists, "|" after each
    std::size_t files;                  // how many
    std::set<std::string> utf8Missing;  // names as written that JSON must show
};

Generated Generate(std::uint32_t seed, std::uint32_t items, std::uint32_t pool, bool cp932) {
    std::mt19937 random(seed);
    auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
    std::vector<ModelItem> model;
    std::string body;
    std::uint32_t made = 0;
    while (made < items) {
        bool compile = pick(2) == 0;
        const char* element = compile ? "ClCompile" : "ClInclude";
        if (pick(4) == 0) {
            // A Remove of one to three names, each in some other spelling.
            std::string names;
            std::uint32_t count = 1 + pick(3);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t id = pick(pool);
                PoolName name = NameOf(id, cp932);
                names += (i ? ";" : "") + Respelt(name.utf8, pick(4));
                if (name.missingName) continue;
                for (ModelItem& m : model) {
                    if (m.compile == compile && m.id == id) m.removed = true;
                }
            }
            body += std::string("    <") + element + " Remove=\"" + names + "\" />\r\n";
            continue;
        }
        std::set<std::uint32_t> excluded;
        std::string exclude;
        if (pick(6) == 0) {
            std::uint32_t count = 1 + pick(3);
            for (std::uint32_t i = 0; i < count; ++i) {
                std::uint32_t id = pick(pool);
                PoolName name = NameOf(id, cp932);
                exclude += (i ? ";" : "") + Respelt(name.utf8, pick(3));
                if (!name.missingName) excluded.insert(id);
            }
        }
        std::string include;
        std::uint32_t count = 1 + pick(5);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t id = pick(pool);
            // A duplicate spelt with "/" is the same file; the first
            // spelling is the one listed.
            PoolName name = NameOf(id, cp932, pick(5) == 0);
            include += (i ? ";" : "") + name.utf8;
            ++made;
            if (excluded.count(id) != 0) continue;
            model.push_back(ModelItem{compile, id, name.system, false});
        }
        body += std::string("    <") + element + " Include=\"" + include + "\"" +
                (exclude.empty() ? std::string() : " Exclude=\"" + exclude + "\"") + " />\r\n";
    }
    Generated g;
    g.project =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Project "
        "xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n"
        "  <ItemGroup>\r\n" +
        body + "  </ItemGroup>\r\n</Project>\r\n";
    std::set<std::uint32_t> listedIds;
    g.files = 0;
    for (const ModelItem& m : model) {
        if (m.removed) continue;
        PoolName name = NameOf(m.id, cp932);
        // A name longer than any path is never merged with another.
        if (name.kind != Kind::kLong && !listedIds.insert(m.id).second) continue;
        g.listed += m.listed + "|";
        ++g.files;
        if (cp932 && name.kind == Kind::kHangul) g.utf8Missing.insert(name.utf8);
    }
    return g;
}

class MsbuildItems : public test::CountFixture {};

TEST_F(MsbuildItems, ManyItemsListAsThePlainModelDoes) {
    const struct {
        const char* what;
        unsigned codePage;
        std::uint32_t seed;
        std::uint32_t items;
        std::uint32_t pool;
    } cases[] = {
        {"UTF-8, 20 000 items over 6 000 names", kCodePageUtf8, 1, 20000, 6000},
        {"UTF-8, many duplicates", kCodePageUtf8, 2, 8000, 500},
        {"code page 932, 20 000 items over 6 000 names", kCodePageShiftJis, 3, 20000, 6000},
        {"code page 932, many duplicates", kCodePageShiftJis, 4, 8000, 500},
    };
    for (const auto& c : cases) {
        test::CodePageScope scope(c.codePage);
        if (!scope.Active()) continue;  // Windows has its own code page only
        bool cp932 = c.codePage == kCodePageShiftJis;
        Generated g = Generate(c.seed, c.items, c.pool, cp932);
        test::TempDir dir;
        ASSERT_TRUE(dir.Write("p.vcxproj", g.project));
        // The same project counted twice lists the same.
        for (int round = 0; round < 2; ++round) {
            CountResult result;
            ASSERT_EQ(test::CountAs(result, dir.Join("p.vcxproj")), CountOutcome::kOk) << c.what;
            ASSERT_EQ(result.files.size(), g.files) << c.what << " round " << round;
            EXPECT_EQ(test::Listed(result), g.listed) << c.what << " round " << round;
            EXPECT_EQ(result.fileCount, static_cast<std::int32_t>(g.files)) << c.what;
            EXPECT_EQ(result.missing.size(), g.files) << c.what;
            for (const FileEntry& e : result.files) {
                ASSERT_EQ(e.status, FileStatus::kMissing) << c.what;
            }
            std::string json = FormatJson(result, false);
            for (const std::string& utf8 : g.utf8Missing) {
                EXPECT_NE(json.find("\"" + utf8 + "\""), std::string::npos) << c.what << utf8;
            }
        }
    }
}

// A NUL in a project (no XML, but a file may hold one) ends the listed
// name there, as the system reads a name: each listed name is whole text.
TEST_F(MsbuildItems, ANulInANameEndsIt) {
    using namespace std::string_literals;
    const std::string project =
        "\xEF\xBB\xBF<Project>\r\n  <ItemGroup>\r\n"
        "    <ClCompile Include=\"x.cpp;a\0b.cpp;\xE8\xA1\xA8\0.c\" />\r\n"
        "    <ClCompile Include=\"long\0"s +
        std::string(40000, 'q') + "\" />\r\n  </ItemGroup>\r\n</Project>\r\n";
    ASSERT_NE(project.find('\0'), std::string::npos);
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("p.vcxproj", project));
    for (int round = 0; round < 2; ++round) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, dir.Join("p.vcxproj")), CountOutcome::kOk);
        // 表 as the system code page spells it.
        std::string hyou = Utf8ToSystem("\xE8\xA1\xA8").out;
        EXPECT_EQ(test::Listed(result), "x.cpp|a|" + hyou + "|long|") << round;
        for (const FileEntry& e : result.files) {
            EXPECT_EQ(std::string(e.path).size(), e.length) << e.path;
        }
    }
}

// Names longer than a block of the listing's store (kept as they are, not
// copied into one), twice each and with a Remove that cannot name them: each
// listed missing, as written, in the report, JSON and CSV.
TEST_F(MsbuildItems, NamesLongerThanABlockAreListedWhole) {
    const std::string big = "big" + std::string(200000, 'b') + ".c";
    const std::string huge = "huge\\" + std::string(1 << 20, 'h') + ".cpp";
    const std::string project =
        "\xEF\xBB\xBF<Project>\r\n  <ItemGroup>\r\n"
        "    <ClCompile Include=\"" +
        big + "\" />\r\n    <ClCompile Include=\"small.c;" + huge +
        "\" />\r\n    <ClCompile Remove=\"" + big + "\" />\r\n    <ClCompile Include=\"" + big +
        "\" />\r\n  </ItemGroup>\r\n</Project>\r\n";
    test::TempDir dir;
    ASSERT_TRUE(dir.Write("p.vcxproj", project));
    for (int round = 0; round < 2; ++round) {
        CountResult result;
        ASSERT_EQ(test::CountAs(result, dir.Join("p.vcxproj")), CountOutcome::kOk);
        ASSERT_EQ(test::Listed(result), big + "|small.c|" + huge + "|" + big + "|") << round;
        EXPECT_EQ(result.missing.size(), 4u);
        std::string report = FormatShownText(result);
        EXPECT_NE(report.find("\r\n" + big + "\r\nsmall.c\r\n" + huge + "\r\n" + big + "\r\n"),
                  std::string::npos);
        std::string json = FormatJson(result, false);
        std::string escapedHuge = huge;
        escapedHuge.replace(4, 1, "\\\\");
        EXPECT_NE(
            json.find("[\"" + big + "\",\"small.c\",\"" + escapedHuge + "\",\"" + big + "\"]"),
            std::string::npos);
        EXPECT_NE(FormatCsv(result).find("\r\n" + big + ","), std::string::npos);
    }
}

}  // namespace
}  // namespace lm
