/*
 * Compares the CSV and TSV listings of a count with exact text, then with random names that are
 * read back. ReadCsv is a strict parser that answers malformed input with no rows, so a quoting
 * mistake fails the row count before any field is compared. The last test gives entries a separate
 * UTF-8 spelling and expects CSV to use it and TSV to keep the code page's text, both from the
 * result and from a FileTable built on it.
 */
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "engine/report/system_text.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// An RFC 4180 reader, kept apart from the writer: quoted fields may hold
// commas, quotes (doubled) and line ends; rows end in CR LF.
Rows ReadCsv(const std::string& text) {
    Rows rows;
    std::vector<std::string> row;
    std::string field;
    std::size_t i = 0;
    // Tells a quote that opens a field from one in the middle of it. It stays false for an empty
    // unquoted field, and a closed quoted field sets it even when its content is empty.
    bool fieldStarted = false;
    while (i < text.size()) {
        char c = text[i];
        if (!fieldStarted && c == '"') {
            ++i;
            for (;;) {
                if (i >= text.size()) return {};  // unterminated: not CSV
                if (text[i] == '"') {
                    // Inside quotes, two quotes stand for one and the field goes on; a single one
                    // ends it. "a\x,""y"".h" in its outer quotes therefore reads as a\x,"y".h,
                    // with the comma kept as data.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            fieldStarted = true;
            continue;
        }
        if (c == ',') {
            // Pushed even when empty: "total,,,5" gives "total", two empty fields and then "5".
            row.push_back(field);
            field.clear();
            fieldStarted = false;
            ++i;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The last field of a row has no comma behind it, so it is stored here before the row
            // is.
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            fieldStarted = false;
            i += 2;
        } else {
            if (c == '"' || c == '\r' || c == '\n') return {};  // must have been quoted
            field += c;
            fieldStarted = true;
            ++i;
        }
    }
    if (!row.empty() || fieldStarted) return {};  // the last row had no CR LF
    return rows;
}

const std::vector<std::string> kHeader = {"path",  "project",   "status", "code", "comment",
                                          "blank", "generated", "lines",  "bytes"};

TEST(FormatCsv, QuotesWhereNeededInUtf8AfterAByteOrderMark) {
    // A name is quoted for its comma, quotes or line end; the others stay bare. In each counted
    // row code, comment, blank and generated add up to lines, as in 3+1+1+0=5, and the total row
    // sums the columns: lines are 5+2+3+6=16. The u8 literals go into a std::string, which works
    // only while they have type char, as before C++20.
    const std::string expected =
        u8"\uFEFF"
        "path,project,status,code,comment,blank,generated,lines,bytes\r\n"
        u8"a\\表.c,a\\a.dsp,counted,3,1,1,0,5,20\r\n"
        "\"a\\x,\"\"y\"\".h\",a\\a.dsp,counted,1,0,1,0,2,10\r\n"
        "a\\x_i.c,a\\a.dsp,counted,0,0,0,3,3,12\r\n"
        "a\\f.frm,a\\a.dsp,counted,1,1,1,3,6,40\r\n"
        "\"a\\h\r\ni.c\",a\\a.dsp,missing,0,0,0,0,0,0\r\n"
        "a\\r.rc,a\\a.dsp,excluded resource,0,0,0,0,0,0\r\n"
        "solo.txt,,other kind,0,0,0,0,0,0\r\n"
        "total,,,5,2,3,6,16,82\r\n";
    EXPECT_EQ(FormatCsv(test::SampleWorkspace()), expected);
}

TEST(FormatTsv, KeepsTheSystemCodePageAndReplacesTabsAndLineEnds) {
    CountResult r = test::SampleWorkspace();
    // This adds a name with a tab to the sample's one with CR LF. Each such character becomes one
    // space, so CR LF leaves two, and commas and quotes stay unquoted. A missing file adds nothing
    // to the total.
    test::AddEntry(r, "tab\there.c", kNoProject, FileStatus::kMissing);
    const std::string expected =
        "path\tproject\tstatus\tcode\tcomment\tblank\tgenerated\tlines\tbytes\r\n"
        "a\\表.c\ta\\a.dsp\tcounted\t3\t1\t1\t0\t5\t20\r\n"
        "a\\x,\"y\".h\ta\\a.dsp\tcounted\t1\t0\t1\t0\t2\t10\r\n"
        "a\\x_i.c\ta\\a.dsp\tcounted\t0\t0\t0\t3\t3\t12\r\n"
        "a\\f.frm\ta\\a.dsp\tcounted\t1\t1\t1\t3\t6\t40\r\n"
        "a\\h  i.c\ta\\a.dsp\tmissing\t0\t0\t0\t0\t0\t0\r\n"
        "a\\r.rc\ta\\a.dsp\texcluded resource\t0\t0\t0\t0\t0\t0\r\n"
        "solo.txt\t\tother kind\t0\t0\t0\t0\t0\t0\r\n"
        "tab here.c\t\tmissing\t0\t0\t0\t0\t0\t0\r\n"
        "total\t\t\t5\t2\t3\t6\t16\t82\r\n";
    EXPECT_EQ(FormatTsv(r), expected);
}

TEST(FormatCsv, AnEmptyListHasTheHeaderAndTheTotal) {
    CountResult r;
    EXPECT_EQ(FormatCsv(r),
              u8"\uFEFF"
              "path,project,status,code,comment,blank,generated,lines,bytes\r\n"
              "total,,,0,0,0,0,0,0\r\n");
    EXPECT_EQ(FormatTsv(r),
              "path\tproject\tstatus\tcode\tcomment\tblank\tgenerated\tlines\tbytes\r\n"
              "total\t\t\t0\t0\t0\t0\t0\t0\r\n");
}

// Random names of the bytes that need quoting (and Japanese characters whose
// second byte is "\" in code page 932) come back whole through a reader; so
// do the figures, row by row.
TEST(FormatCsv, RandomNamesReadBackWhole) {
    const std::vector<std::string> pieces = {"a",  ",",  "\"", "\r", "\n", "\r\n", " ",
                                             "\t", "表", "能", "ソ", "\\", ".c",   "''"};
    // With a fixed seed and plain % on the generator's output, the names are the same on every run
    // and with every standard library, so a failing round can be repeated.
    std::mt19937 random(20261222);
    for (int round = 0; round < 50; ++round) {
        CountResult r;
        r.projects.push_back(test::Project("p,\"q\".dsp", 0x100, ProjectStatus::kRead, 0, 0, 0));
        std::vector<std::string> names;
        for (int i = 0; i < 200; ++i) {
            std::string name;
            int n = 1 + static_cast<int>(random() % 12);
            for (int k = 0; k < n; ++k) name += pieces[random() % pieces.size()];
            names.push_back(name);
            // The figures are bytes, lines, comment, blank and generated; code is what remains of
            // the lines. For i=199 that is 597-199-99-49=250. Odd entries have no project and must
            // show an empty field.
            test::AddEntry(r, name, (i % 2) == 0 ? 0 : kNoProject, FileStatus::kCounted, i, 3 * i,
                           i, i / 2, i / 4);
        }
        std::string csv = FormatCsv(r);
        ASSERT_EQ(csv.compare(0, 3, "\xEF\xBB\xBF"), 0);
        Rows rows = ReadCsv(csv.substr(3));
        // The two extra rows are the header and the total, 202 in all. The assertion also keeps
        // rows[i + 1] below within range.
        ASSERT_EQ(rows.size(), names.size() + 2);
        EXPECT_EQ(rows.front(), kHeader);
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::vector<std::string> expected = {SystemTextToUtf8(names[i]),
                                                       (i % 2) == 0 ? "p,\"q\".dsp" : "",
                                                       "counted",
                                                       std::to_string(3 * i - i - i / 2 - i / 4),
                                                       std::to_string(i),
                                                       std::to_string(i / 2),
                                                       std::to_string(i / 4),
                                                       std::to_string(3 * i),
                                                       std::to_string(i)};
            ASSERT_EQ(rows[i + 1], expected) << i;
        }
        // TSV: one line per row, nine fields each.
        std::string tsv = FormatTsv(r);
        std::size_t lines = 0;
        for (std::size_t start = 0; start < tsv.size(); ++lines) {
            std::size_t end = tsv.find("\r\n", start);
            ASSERT_NE(end, std::string::npos);
            std::string line = tsv.substr(start, end - start);
            // Lines are cut at CR LF, so this finds a lone CR or LF left in a name. A whole CR LF
            // left there would instead split the row, and the tab count or the number of lines
            // would give it away.
            EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
            EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8);
            start = end + 2;
        }
        EXPECT_EQ(lines, names.size() + 2);
    }
}

}  // namespace
}  // namespace lm

namespace lm {
namespace {

// A file or project name that the code page cannot spell: CSV (UTF-8) has
// it as the project wrote it, TSV (the code page) the "?" of the listing;
// the window's copy of the table and the count's output alike.
TEST(FormatCsv, NamesTheCodePageCannotSpellAreAsWritten) {
    CountResult r;
    ProjectEntry p = test::Project("?.dsp", 0x100, ProjectStatus::kRead, 1, 0, 0);
    p.utf8Path = u8"한.dsp";
    r.projects.push_back(p);
    test::AddEntry(r, "?.cpp", 0, FileStatus::kMissing);
    test::AddEntry(r, "b.c", 0, FileStatus::kCounted, 5, 1);
    const std::string spelling = u8"한.cpp";
    // The 0 is the index of the entry "?.cpp"; b.c has no such record and keeps its own name. A
    // string_view owns nothing, so it points at what r.names returned and not at the local string.
    r.utf8Files.push_back(
        {0, std::string_view(r.names.Add(spelling.data(), spelling.size()), spelling.size())});
    const std::string csvRows =
        u8"한.cpp,한.dsp,missing,0,0,0,0,0,0\r\n"
        u8"b.c,한.dsp,counted,1,0,0,0,1,5\r\n";
    const std::string tsvRows =
        "?.cpp\t?.dsp\tmissing\t0\t0\t0\t0\t0\t0\r\n"
        "b.c\t?.dsp\tcounted\t1\t0\t0\t0\t1\t5\r\n";
    const std::vector<std::uint32_t> order = ReadingOrder(FileTable(r));
    // The search covers just the two adjoining rows, so the byte order mark, header and total of
    // either output play no part.
    for (const std::string& csv :
         {FormatCsv(r), TableCsv(FileTable(r), order, Wording::kEnglish)}) {
        EXPECT_NE(csv.find(csvRows), std::string::npos) << csv;
    }
    for (const std::string& tsv :
         {FormatTsv(r), TableTsv(FileTable(r), order, Wording::kEnglish)}) {
        EXPECT_NE(tsv.find(tsvRows), std::string::npos) << tsv;
    }
}

}  // namespace
}  // namespace lm
