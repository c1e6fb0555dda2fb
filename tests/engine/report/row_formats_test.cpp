// The per-file outputs of a whole count are written straight from the
// records, a row in one piece, on several threads (row_text.h,
// row_blocks.h). Each is held here to a plain reference on lists of
// thousands of rows whose names hold every byte that needs care: quotes,
// commas, tabs, line ends, control bytes, code page 932 characters whose
// second byte is "\", names that the code page cannot spell, and 64-bit
// sizes above 4 GiB. CSV and TSV are held to the results window's copy
// (TableCsv, TableTsv: a cell at a time through the file table); JSON's
// entries and the --by-file table to plain formatters written here.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "engine/report/row_blocks.h"
#include "engine/report/system_text.h"
#include "engine/report/terminal_text.h"
#include "support/codepage.h"
#include "tests/common/code_page_scope.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

// A piece of a name: as UTF-8 (u8: the 32-bit build's plain literals are
// in code page 932), turned into the system code page when the list is made
// (so "表" is 0x95 0x5C under code page 932).
const char* const kPieces[] = {
    u8"a",    u8"src", u8"\\", u8".c",   u8".h",   u8",",   u8"\"",    u8"\t",   u8"\r\n",
    u8"\r",   u8"\n",  u8" ",  u8"表",   u8"能",   u8"ソ",  u8"ｱ",     u8"\x01", u8"\x1b[2J",
    u8"\x7f", u8"''",  u8"{}", u8"\\\\", u8"全角", u8"x,y", u8"\"q\"", u8"é",
};

// rows files of random names (some of them a name the code page cannot
// spell, kept as written), in four projects (one whose name needs quotes,
// one that the code page cannot spell), every status, figures past 32 bits.
CountResult RandomList(std::uint32_t seed, std::size_t rows) {
    std::mt19937 random(seed);
    CountResult r;
    r.chosenName = "w.dsw";
    r.kindName = "Visual C++ワークスペース";
    r.kind = 0x200;
    r.flags = 0x1;
    r.projects.push_back(test::Project("p,\"q\".dsp", 0x100, ProjectStatus::kRead, 0, 0, 0));
    r.projects.push_back(
        test::Project(Utf8ToSystem(u8"表\\能.dsp").out, 0x100, ProjectStatus::kRead, 0, 0, 0));
    r.projects.push_back(test::Project("tab\tcr\r.dsp", 0x100, ProjectStatus::kMissing, 0, 0, 0));
    ProjectEntry unspelled = test::Project("?.dsp", 0x100, ProjectStatus::kRead, 0, 0, 0);
    unspelled.utf8Path = u8"한.dsp";
    r.projects.push_back(unspelled);
    const FileStatus statuses[] = {FileStatus::kCounted,          FileStatus::kMissing,
                                   FileStatus::kExcludedResource, FileStatus::kExcludedHeader,
                                   FileStatus::kExcludedDef,      FileStatus::kOtherKind,
                                   FileStatus::kBuildOutput};
    std::vector<std::string> spelled;  // the spellings' texts, kept while r lives
    std::vector<std::pair<std::size_t, std::size_t>> spellings;
    for (std::size_t i = 0; i < rows; ++i) {
        std::string name;
        std::uint32_t project = static_cast<std::uint32_t>(random() % 5);
        if (project == 4) project = kNoProject;
        bool unspellable = random() % 17 == 0;
        if (unspellable) {
            // As the listing keeps it: "?" where the code page has no
            // character, the name as written beside it.
            name = "dir\\?" + std::to_string(i) + ".cpp";
            spelled.push_back(u8"dir\\한" + std::to_string(i) + ".cpp");
            spellings.emplace_back(i, spelled.size() - 1);
        } else {
            int n = 1 + static_cast<int>(random() % 10);
            for (int k = 0; k < n; ++k) {
                ConvertedText piece = Utf8ToSystem(kPieces[random() % std::size(kPieces)]);
                name += piece.complete ? piece.out : "?";
            }
            // Bytes that form no character: a lead byte of code page 932
            // alone, a byte that UTF-8 never has.
            if (random() % 23 == 0) name += random() % 2 == 0 ? "\x95" : "\xff";
            if (random() % 50 == 0) name += std::string(300 + random() % 700, 'l');
        }
        std::uint64_t lines = random() % 100000;
        std::uint64_t comment = lines == 0 ? 0 : random() % (lines / 2 + 1);
        std::uint64_t blank = lines == 0 ? 0 : random() % (lines / 3 + 1);
        std::uint64_t generated = random() % 9 == 0 ? lines : random() % (lines / 5 + 1);
        std::uint64_t bytes = random() % 1000000;
        if (random() % 7 == 0) bytes += std::uint64_t{random() % 70 + 1} << 32;
        test::AddEntry(r, name, project, statuses[random() % std::size(statuses)], 0, lines,
                       comment, blank, generated);
        r.files.back().bytes = bytes;
        r.lines += lines;
        r.comment += r.files.back().Comment();
        r.blank += r.files.back().Blank();
        r.generated += generated;
        r.totalBytes += static_cast<std::int64_t>(bytes);
    }
    // The spellings' texts stay in the result's own name store.
    for (const auto& [index, text] : spellings) {
        const std::string& s = spelled[text];
        r.utf8Files.push_back({index, std::string_view(r.names.Add(s.data(), s.size()), s.size())});
    }
    r.fileCount = static_cast<std::int32_t>(rows);
    r.split = true;
    return r;
}

// A JSON string literal, a byte at a time.
std::string PlainJsonString(const std::string& utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += "0123456789abcdef"[b >> 4];
            out += "0123456789abcdef"[b & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string PlainUtf8(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return SystemTextToUtf8(text);
    }
    return text;
}

// The entries of FormatJson, field by field.
std::string PlainJsonEntries(const CountResult& r) {
    std::string out = ",\"entries\":[";
    for (std::size_t i = 0; i < r.files.size(); ++i) {
        const FileEntry& e = r.files[i];
        if (i != 0) out += ',';
        std::string_view spelling = Utf8SpellingOf(r.utf8Files, i);
        std::string path =
            !spelling.empty() ? std::string(spelling) : PlainUtf8(std::string(e.path, e.length));
        out += "{\"path\":" + PlainJsonString(path) + ",\"project\":";
        if (e.project < r.projects.size()) {
            const ProjectEntry& p = r.projects[e.project];
            out += PlainJsonString(p.utf8Path.empty() ? PlainUtf8(p.path) : p.utf8Path);
        } else {
            out += "null";
        }
        out += ",\"status\":" + PlainJsonString(FileStatusName(e.status));
        out += ",\"code\":" + std::to_string(e.Code());
        out += ",\"comment\":" + std::to_string(e.Comment());
        out += ",\"blank\":" + std::to_string(e.Blank());
        out += ",\"generated\":" + std::to_string(e.generated);
        out += ",\"lines\":" + std::to_string(e.lines);
        out += ",\"bytes\":" + std::to_string(e.bytes) + "}";
    }
    return out + "]";
}

// The --by-file table from cells held as strings: widths from every cell,
// blanks around them, the blanks at a line's end taken off.
std::string PlainTable(const CountResult& r, NameForm names, const std::string& lineEnd) {
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"path", "code", "comment", "blank", "generated", "lines", "bytes", "status"});
    auto add = [&](std::string name, std::vector<std::uint64_t> figures, std::string status) {
        std::vector<std::string> cells = {std::move(name)};
        for (std::uint64_t v : figures) cells.push_back(std::to_string(v));
        cells.push_back(std::move(status));
        rows.push_back(cells);
    };
    for (const FileEntry& e : r.files) {
        std::string name(e.path, e.length);
        if (names == NameForm::kTerminal) name = ControlsShown(name);
        add(name, {e.Code(), e.Comment(), e.Blank(), e.generated, e.lines, e.bytes},
            FileStatusName(e.status));
    }
    add("total",
        {r.Code(), r.comment, r.blank, r.generated, r.lines,
         static_cast<std::uint64_t>(r.totalBytes)},
        "");
    std::vector<std::size_t> widths(8, 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < 8; ++c)
            widths[c] = std::max(widths[c], DisplayWidth(row[c].data(), row[c].size()));
    }
    std::size_t ruleWidth = 7 * 2;
    for (std::size_t w : widths) ruleWidth += w;
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A rule under the header, and one over the total.
        if (i == 1) out += std::string(ruleWidth, '-') + lineEnd;
        if (i + 1 == rows.size()) out += std::string(ruleWidth, '-') + lineEnd;
        std::string line;
        for (std::size_t c = 0; c < 8; ++c) {
            std::string cell = rows[i][c];
            for (char& ch : cell) {
                if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
            }
            std::string pad(widths[c] - DisplayWidth(cell.data(), cell.size()), ' ');
            if (c != 0) line += "  ";
            bool right = c != 0 && c != 7;
            line += right ? pad + cell : cell + pad;
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line + lineEnd;
    }
    return out;
}

struct Chunks {
    std::string joined;
    std::size_t count = 0;
    bool cutLine = false;  // a chunk that ends inside a line
    std::size_t longest = 0;
};

bool Collect(void* context, const char* data, std::size_t size) {
    auto* c = static_cast<Chunks*>(context);
    c->joined.append(data, size);
    ++c->count;
    c->longest = std::max(c->longest, size);
    char last = size != 0 ? data[size - 1] : '\n';
    // JSON is one line: a chunk ends after an entry, or before the first.
    if (last != '\n' && last != '}' && last != '[') c->cutLine = true;
    return true;
}

// Every output on 1, 3 and 8 threads, whole and through a writer in
// chunks, is the reference's text, under UTF-8 and code page 932.
TEST(RowFormats, EveryOutputIsThePlainReferencesText) {
    for (unsigned codePage : {kCodePageUtf8, kCodePageShiftJis}) {
        test::CodePageScope scope(codePage);
        if (!scope.Active()) continue;
        const CountResult r = RandomList(20261225u + codePage, 12000);
        const std::vector<std::uint32_t> order = ReadingOrder(FileTable(r));
        std::string json = FormatJson(r, false);
        ASSERT_EQ(json.substr(json.size() - 2), "}\n");
        json = json.substr(0, json.size() - 2) + PlainJsonEntries(r) + "}\n";
        const struct {
            const char* what;
            std::string expected;
            void (*write)(const CountResult&, TextOut&);
        } cases[] = {
            {"csv", TableCsv(FileTable(r), order, Wording::kEnglish),
             [](const CountResult& c, TextOut& o) { WriteCsv(c, Wording::kEnglish, o); }},
            {"csv in Japanese", TableCsv(FileTable(r), order, Wording::kJapanese),
             [](const CountResult& c, TextOut& o) { WriteCsv(c, Wording::kJapanese, o); }},
            {"tsv", TableTsv(FileTable(r), order, Wording::kEnglish),
             [](const CountResult& c, TextOut& o) { WriteTsv(c, Wording::kEnglish, o); }},
            {"tsv in Japanese", TableTsv(FileTable(r), order, Wording::kJapanese),
             [](const CountResult& c, TextOut& o) { WriteTsv(c, Wording::kJapanese, o); }},
            {"json", json, [](const CountResult& c, TextOut& o) { WriteJson(c, true, o); }},
            {"table", PlainTable(r, NameForm::kStored, "\r\n"),
             [](const CountResult& c, TextOut& o) { WriteByFile(c, NameForm::kStored, o); }},
            {"table for a terminal", PlainTable(r, NameForm::kTerminal, "\r\n"),
             [](const CountResult& c, TextOut& o) { WriteByFile(c, NameForm::kTerminal, o); }},
        };
        for (const auto& c : cases) {
            ASSERT_GT(c.expected.size(), 8 * TextOut::kChunkBytes) << c.what;
            for (unsigned threads : {1u, 3u, 8u}) {
                std::string whole;
                TextOut kept(&whole);
                kept.UseThreads(threads);
                c.write(r, kept);
                ASSERT_TRUE(kept.Finish());
                EXPECT_TRUE(whole == c.expected)
                    << c.what << ", code page " << codePage << ", " << threads << " threads";

                Chunks chunks;
                TextOut out(Collect, &chunks);
                out.UseThreads(threads);
                c.write(r, out);
                ASSERT_TRUE(out.Finish());
                EXPECT_TRUE(chunks.joined == c.expected)
                    << c.what << ", code page " << codePage << ", " << threads << " threads";
                EXPECT_FALSE(chunks.cutLine) << c.what << ", " << threads << " threads";
                // A chunk is at most the chunk size and a row.
                EXPECT_LT(chunks.longest, TextOut::kChunkBytes + 8192) << c.what;
                EXPECT_GT(chunks.count, 8u) << c.what;
            }
        }
    }
}

// The table takes the line end it is given, for every line.
TEST(RowFormats, TheTableTakesTheLineEndItIsGiven) {
    const CountResult r = RandomList(7, 3000);
    for (const char* lineEnd : {"\r\n", "\n"}) {
        for (unsigned threads : {1u, 4u}) {
            std::string whole;
            TextOut out(&whole);
            out.UseThreads(threads);
            out.UseLineEnd(lineEnd);
            WriteByFile(r, NameForm::kStored, out);
            EXPECT_TRUE(whole == PlainTable(r, NameForm::kStored, lineEnd))
                << (lineEnd[0] == '\n') << ", " << threads << " threads";
        }
    }
}

// Lists around the size of a block (and none at all) come out whole: the
// first and last row of each block, a list that ends just past one.
TEST(RowFormats, ListsAroundABlocksSizeComeOutWhole) {
    for (std::size_t rows : {std::size_t{0}, std::size_t{1}, kRowBlock - 1, kRowBlock,
                             kRowBlock + 1, 2 * kRowBlock, 3 * kRowBlock + 7}) {
        const CountResult r = RandomList(static_cast<std::uint32_t>(rows), rows);
        const std::vector<std::uint32_t> order = ReadingOrder(FileTable(r));
        for (unsigned threads : {2u, 5u}) {
            std::string csv, table;
            TextOut csvOut(&csv), tableOut(&table);
            csvOut.UseThreads(threads);
            tableOut.UseThreads(threads);
            WriteCsv(r, Wording::kEnglish, csvOut);
            WriteByFile(r, NameForm::kStored, tableOut);
            EXPECT_TRUE(csv == TableCsv(FileTable(r), order, Wording::kEnglish))
                << rows << " rows, " << threads << " threads";
            EXPECT_TRUE(table == PlainTable(r, NameForm::kStored, "\r\n"))
                << rows << " rows, " << threads << " threads";
        }
    }
}

// The blocks' rows in list order, whatever the threads and whichever block
// is done first; a fault in any block ends the output with std::bad_alloc
// on the calling thread, and a failed write stops the blocks.
struct Numbered {
    std::size_t throwAt = ~std::size_t{0};  // the row whose block fails
};

void WriteNumbers(const void* context, std::size_t first, std::size_t last, TextOut& out) {
    const auto& n = *static_cast<const Numbered*>(context);
    for (std::size_t i = first; i < last; ++i) {
        if (i == n.throwAt) throw std::bad_alloc();
        // Rows of very different lengths, so that blocks finish out of order.
        out.Text() += std::to_string(i) + std::string(i % 1999 == 0 ? 5000 : i % 13, '.') + "\n";
        out.LineDone();
    }
}

TEST(RowBlocks, RowsComeInListOrderAndFaultsEndTheOutput) {
    const std::size_t rows = 40 * kRowBlock + 3;
    std::string expected;
    std::vector<std::size_t> starts;  // of each row in expected
    {
        TextOut plain(&expected);
        Numbered n;
        for (std::size_t i = 0; i < rows; ++i) {
            starts.push_back(expected.size());
            WriteNumbers(&n, i, i + 1, plain);
        }
    }
    for (unsigned threads : {1u, 2u, 7u, 16u}) {
        Numbered n;
        std::string whole;
        TextOut out(&whole);
        out.UseThreads(threads);
        WriteRowBlocks(rows, WriteNumbers, &n, out);
        EXPECT_TRUE(whole == expected) << threads << " threads";

        for (std::size_t at : {std::size_t{0}, 17 * kRowBlock + 5, rows - 1}) {
            Numbered failing;
            failing.throwAt = at;
            std::string partial;
            TextOut faulted(&partial);
            faulted.UseThreads(threads);
            EXPECT_THROW(WriteRowBlocks(rows, WriteNumbers, &failing, faulted), std::bad_alloc)
                << threads << " threads, row " << at;
            // What was handed on is a start of the list, short of the row.
            EXPECT_EQ(expected.compare(0, partial.size(), partial), 0);
            EXPECT_LE(partial.size(), starts[at]) << threads << " threads, row " << at;
        }
    }
}

struct Failing {
    std::size_t writes = 0;
};

bool FailSecond(void* context, const char*, std::size_t) {
    return ++static_cast<Failing*>(context)->writes != 2;
}

TEST(RowBlocks, AFailedWriteStopsTheBlocks) {
    const std::size_t rows = 200 * kRowBlock;
    for (unsigned threads : {1u, 6u}) {
        Failing f;
        TextOut out(FailSecond, &f);
        out.UseThreads(threads);
        Numbered n;
        WriteRowBlocks(rows, WriteNumbers, &n, out);
        EXPECT_TRUE(out.Failed());
        EXPECT_FALSE(out.Finish());
        EXPECT_EQ(f.writes, 2u) << threads << " threads";
    }
}

}  // namespace
}  // namespace lm
