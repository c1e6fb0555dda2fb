#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

std::size_t Width(const std::string& text) {
    return DisplayWidth(text.data(), text.size());
}

// Literals are in the system's code page: code page 932 on Windows, UTF-8
// here, and a Japanese character takes two columns in both.
TEST(DisplayWidth, AJapaneseCharacterTakesTwoColumns) {
    const struct {
        const char* text;
        std::size_t width;
    } cases[] = {
        {"", 0},           {"a.c", 3},         {"表", 2},
        {"表\\能\\ソ", 8}, {"ｱｲｳ", 3},         {"Cソースファイル", 15},
        {"ー・", 4},       {"全角ＡＢ１", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Width(c.text), c.width) << c.text;
    }
}

TEST(FormatByFile, AlignsEveryColumn) {
    const std::string expected =
        "path       code  comment  blank  generated  lines  bytes  status\r\n"
        "---------------------------------------------------------------------------\r\n"
        "a\\表.c        3        1      1          0      5     20  counted\r\n"
        "a\\x,\"y\".h     1        0      1          0      2     10  counted\r\n"
        "a\\x_i.c       0        0      0          3      3     12  counted\r\n"
        "a\\f.frm       1        1      1          3      6     40  counted\r\n"
        "a\\h  i.c      0        0      0          0      0      0  missing\r\n"
        "a\\r.rc        0        0      0          0      0      0  excluded resource\r\n"
        "solo.txt      0        0      0          0      0      0  other kind\r\n"
        "---------------------------------------------------------------------------\r\n"
        "total         5        2      3          6     16     82\r\n";
    EXPECT_EQ(FormatByFile(test::SampleWorkspace()), expected);
}

TEST(FormatByFile, AnEmptyListHasTheHeaderAndTheTotal) {
    CountResult r;
    EXPECT_EQ(FormatByFile(r),
              "path   code  comment  blank  generated  lines  bytes  status\r\n"
              "------------------------------------------------------------\r\n"
              "------------------------------------------------------------\r\n"
              "total     0        0      0          0      0      0\r\n");
}

// Names of mixed widths: on every line the figures end in the same column,
// and the widest figure sets the width of its column.
TEST(FormatByFile, FiguresLineUpWhateverTheNames) {
    CountResult r;
    const std::vector<std::string> names = {
        "a.c", "表示.c", "ｱｲｳｴｵ.c", "能力\\ソース.cpp", "x\\y\\z", "長い名前のファイル.h"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::uint64_t lines = i == 3 ? 12345678901ULL : i;
        test::AddEntry(r, names[i], kNoProject, FileStatus::kCounted, 1, lines);
    }
    r.lines = 12345678901ULL + 15;
    std::string table = FormatByFile(r);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < table.size();) {
        std::size_t end = table.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(table.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), names.size() + 4);
    // The column where "bytes" ends, on the header line.
    std::size_t bytesEnd = Width(lines[0].substr(0, lines[0].find("bytes") + 5));
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& line = lines[i + 2];
        ASSERT_EQ(line.compare(0, names[i].size(), names[i]), 0) << line;
        std::size_t figuresEnd = line.rfind("  counted");
        ASSERT_NE(figuresEnd, std::string::npos) << line;
        EXPECT_EQ(Width(line.substr(0, figuresEnd)), bytesEnd) << line;
    }
    EXPECT_EQ(Width(lines.back()), bytesEnd);
    EXPECT_NE(table.find("12345678916"), std::string::npos);
}

// On a terminal a name's control characters show as \xNN (a tab as a
// blank, as the table always has it), and the columns still line up on
// what is shown.
TEST(FormatByFile, ShowsControlCharactersOfNamesOnATerminal) {
    CountResult r;
    test::AddEntry(r, "\x1B[2J.c", kNoProject, FileStatus::kMissing);
    test::AddEntry(r, "h\r\ni.c", kNoProject, FileStatus::kCounted, 7, 2);
    test::AddEntry(r, "t\tx\x7F.c", kNoProject, FileStatus::kCounted, 3, 1);
    r.lines = 3;
    r.totalBytes = 10;
    EXPECT_EQ(FormatByFile(r, NameForm::kTerminal),
              "path          code  comment  blank  generated  lines  bytes  status\r\n"
              "--------------------------------------------------------------------\r\n"
              "\\x1B[2J.c        0        0      0          0      0      0  missing\r\n"
              "h\\x0D\\x0Ai.c     2        0      0          0      2      7  counted\r\n"
              "t x\\x7F.c        1        0      0          0      1      3  counted\r\n"
              "--------------------------------------------------------------------\r\n"
              "total            3        0      0          0      3     10\r\n");
    // Stored, a line end stays a blank and the rest as it is.
    std::string stored = FormatByFile(r);
    EXPECT_NE(stored.find("h  i.c"), std::string::npos);
    EXPECT_NE(stored.find("t x\x7F.c"), std::string::npos);
}

}  // namespace
}  // namespace lm
