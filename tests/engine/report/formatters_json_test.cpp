/*
 * Checks the JSON form of a count, first as whole text and then by searching for the part in
 * question where the rest does not matter. Results come from the shared sample or are filled in by
 * hand, with the totals set separately from the entries. The last tests cover SystemTextToUtf8,
 * the conversion that brings names in the system's encoding to UTF-8.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

// Every field in its order, the names escaped, the texts of the system's
// code page (表 is 0x95 0x5C there on Windows) as UTF-8.
TEST(FormatJson, WritesEveryFieldInOrder) {
    const std::string head =
        u8R"({"file":"w.dsw","kind":"Visual C++ワークスペース","kind_code":512,"scan_flags":35,)"
        u8R"("files":5,"bytes":82,"lines":13,"missing":["b\\b.dsp","a\\h\u000d\u000ai.c"],)"
        u8R"("code":5,"comment":2,"blank":3,"generated":6,"projects":[)"
        u8R"({"path":"a\\a.dsp","kind":"Visual C++プロジェクト","status":"read","files":5,"bytes":82,"lines":13,"configuration":null},)"
        u8R"({"path":"b\\b.dsp","kind":"Visual C++プロジェクト","status":"missing","files":0,"bytes":0,"lines":0,"configuration":null},)"
        u8R"({"path":"c\\c.csproj","kind":"<未定義>","status":"not counted","files":0,"bytes":0,"lines":0,"configuration":null}])";
    const std::string entries =
        u8R"(,"entries":[)"
        u8R"({"path":"a\\表.c","project":"a\\a.dsp","status":"counted","code":3,"comment":1,"blank":1,"generated":0,"lines":5,"bytes":20},)"
        u8R"({"path":"a\\x,\"y\".h","project":"a\\a.dsp","status":"counted","code":1,"comment":0,"blank":1,"generated":0,"lines":2,"bytes":10},)"
        u8R"({"path":"a\\x_i.c","project":"a\\a.dsp","status":"counted","code":0,"comment":0,"blank":0,"generated":3,"lines":3,"bytes":12},)"
        u8R"({"path":"a\\f.frm","project":"a\\a.dsp","status":"counted","code":1,"comment":1,"blank":1,"generated":3,"lines":6,"bytes":40},)"
        u8R"({"path":"a\\h\u000d\u000ai.c","project":"a\\a.dsp","status":"missing","code":0,"comment":0,"blank":0,"generated":0,"lines":0,"bytes":0},)"
        u8R"({"path":"a\\r.rc","project":"a\\a.dsp","status":"excluded resource","code":0,"comment":0,"blank":0,"generated":0,"lines":0,"bytes":0},)"
        u8R"({"path":"solo.txt","project":null,"status":"other kind","code":0,"comment":0,"blank":0,"generated":0,"lines":0,"bytes":0}])";
    const CountResult r = test::SampleWorkspace();
    const struct {
        // Without it the "entries" key is left out altogether, not written as an empty list.
        bool byFile;
        std::string expected;
    } cases[] = {
        {false, head + "}\n"},
        {true, head + entries + "}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatJson(r, c.byFile), c.expected) << c.byFile;
    }
}

// An MSBuild project's entry names the configuration it was evaluated in.
TEST(FormatJson, NamesAProjectsConfiguration) {
    CountResult r = test::SampleWorkspace();
    r.projects[2].configuration = "Release|x64";
    const std::string json = FormatJson(r, false);
    // Among the sample's projects only the third is "not counted", and the closing "}])" ties the
    // match to the end of the list. Without a configuration the field is null, as the first test
    // shows.
    EXPECT_NE(json.find(u8R"("status":"not counted","files":0,"bytes":0,"lines":0,)"
                        u8R"("configuration":"Release|x64"}])"),
              std::string::npos)
        << json;
}

TEST(FormatJson, ASourceFileHasNoProjectsAndEmptyLists) {
    CountResult r;
    r.chosenName = "a.c";
    r.kindName = "Cソースファイル";
    r.kind = 0x010000;
    r.flags = 1;
    test::AddEntry(r, "a.c", kNoProject, FileStatus::kCounted, 6, 3, 0, 1);
    r.fileCount = 1;
    r.totalBytes = 6;
    r.totalLines = 3;
    // Code is never set: it comes out as 3 lines less 1 blank, 2. Empty lists are still written as
    // [], and an entry without a project gets null where CSV has an empty field.
    r.lines = 3;
    r.blank = 1;
    EXPECT_EQ(FormatJson(r, false),
              u8R"({"file":"a.c","kind":"Cソースファイル","kind_code":65536,"scan_flags":1,)"
              u8R"("files":1,"bytes":6,"lines":3,"missing":[],"code":2,"comment":0,"blank":1,)"
              u8R"("generated":0,"projects":[]})"
              "\n");
    EXPECT_EQ(FormatJson(r, true),
              u8R"({"file":"a.c","kind":"Cソースファイル","kind_code":65536,"scan_flags":1,)"
              u8R"("files":1,"bytes":6,"lines":3,"missing":[],"code":2,"comment":0,"blank":1,)"
              u8R"("generated":0,"projects":[],"entries":[{"path":"a.c","project":null,)"
              u8R"("status":"counted","code":2,"comment":0,"blank":1,"generated":0,"lines":3,)"
              u8R"("bytes":6}]})"
              "\n");
}

// Every control character escapes; the quote and the backslash too.
TEST(FormatJson, EscapesEveryControlCharacter) {
    CountResult r;
    std::string name;
    // Zero is left out; the other 31 control characters are covered.
    for (int c = 1; c < 0x20; ++c) name += static_cast<char>(c);
    name += "\"\\/";
    r.missing = {name};
    std::string json = FormatJson(r, false);
    std::string expected = "\"missing\":[\"";
    for (int c = 1; c < 0x20; ++c) {
        static const char kHex[] = "0123456789abcdef";
        expected += std::string("\\u00") + kHex[c >> 4] + kHex[c & 0xF];
    }
    expected += "\\\"\\\\/\"]";
    EXPECT_NE(json.find(expected), std::string::npos) << json;
}

// Totals past 2^32 print whole.
TEST(FormatJson, LargeFiguresPrintWhole) {
    CountResult r;
    r.fileCount = 300000;
    r.totalBytes = 5000000000LL;
    r.totalLines = 4294967296LL;
    r.lines = 4294967296ULL;
    r.comment = 1;
    std::string json = FormatJson(r, false);
    // Cut to 32 bits, the bytes would print as 705032704 and the lines as 0. Code is
    // 4294967296-1=4294967295, which 32-bit wraparound would give as well, so the lines field is
    // the one that shows a narrow type. The trailing commas stop a longer number from matching.
    for (const char* field : {"\"files\":300000,", "\"bytes\":5000000000,", "\"lines\":4294967296,",
                              "\"code\":4294967295,"}) {
        EXPECT_NE(json.find(field), std::string::npos) << field;
    }
}

// A list the size of a large solution stays one line with one element per
// file, in reading order.
TEST(FormatJson, ALargeListIsOneLineWithOneEntryPerFile) {
    CountResult r;
    r.projects.push_back(test::Project("p.dsp", 0x100, ProjectStatus::kRead, 0, 0, 0));
    constexpr int kFiles = 100000;
    for (int i = 0; i < kFiles; ++i) {
        test::AddEntry(r, "src\\f" + std::to_string(i) + ".c", 0, FileStatus::kCounted, 1, 1);
    }
    std::string json = FormatJson(r, true);
    ASSERT_FALSE(json.empty());
    // The first line feed has to be the last character, so there is exactly one. The assertion
    // before it keeps size() - 1 from wrapping on empty text.
    EXPECT_EQ(json.find('\n'), json.size() - 1);
    std::size_t count = 0;
    std::size_t at = 0;
    std::size_t last = 0;
    // The pattern holds the doubled backslash of the JSON text. The project's own object starts
    // with "p.dsp" and is not counted.
    while ((at = json.find("{\"path\":\"src\\\\f", at)) != std::string::npos) {
        EXPECT_LE(last, at);
        last = at;
        ++count;
        ++at;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(kFiles));
    EXPECT_NE(json.find("\"path\":\"src\\\\f99999.c\",\"project\":\"p.dsp\""), std::string::npos);
}

TEST(SystemTextToUtf8, JapaneseNamesBecomeUtf8) {
    const struct {
        // An ordinary literal, so its bytes follow the compiler's execution character set, whereas
        // the u8 one is UTF-8 everywhere. Where both are UTF-8, the case shows that the text
        // passes through unchanged; half-width kana stay half-width.
        const char* system;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"a.c", "a.c"},
        {"表\\能\\ソ.c", u8"表\\能\\ソ.c"},
        {"ｱｲｳ.c", u8"ｱｲｳ.c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemTextToUtf8(c.system), c.utf8) << c.system;
    }
}

#ifndef _WIN32
// POSIX names are bytes: whatever is not UTF-8 becomes U+FFFD, byte by byte.
TEST(SystemTextToUtf8, BytesThatFormNoCharacterAreReplaced) {
    const struct {
        std::string in;
        // There is one U+FFFD for each bad byte, not one per sequence: the surrogate's three bytes
        // give three, F4 90 80 80 gives four. In "\x95\x5c" just the first byte is replaced, and
        // the backslash survives as a character of its own.
        std::string out;
    } cases[] = {
        {"\x95\x5c", "\xEF\xBF\xBD\\"},
        {"a\xC3", "a\xEF\xBF\xBD"},                                                // cut short
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // a surrogate
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SystemTextToUtf8(c.in), c.out);
    }
}
#endif

}  // namespace
}  // namespace lm
