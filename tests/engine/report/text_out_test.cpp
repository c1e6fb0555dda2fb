// Every per-file output written in chunks, as linemeasure-cli writes it to
// standard output, is the text that the formatter makes whole: each chunk
// ends at a line's end and stays near the chunk size, whatever the list's
// length.
#include "engine/report/text_out.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "tests/engine/report/formatters_sample.h"

namespace lm {
namespace {

struct Chunks {
    std::vector<std::string> seen;
    int failAt = -1;  // the write that fails, or -1
};

bool Collect(void* context, const char* data, std::size_t size) {
    auto* c = static_cast<Chunks*>(context);
    c->seen.emplace_back(data, size);
    return static_cast<int>(c->seen.size()) - 1 != c->failAt;
}

// The sample's files and 30 000 more, of every status, names of every
// length and figures past 32 bits.
CountResult LongList() {
    CountResult r = test::SampleWorkspace();
    const FileStatus statuses[] = {FileStatus::kCounted, FileStatus::kMissing,
                                   FileStatus::kExcludedHeader, FileStatus::kOtherKind};
    for (std::uint32_t i = 0; i < 30000; ++i) {
        std::string name = "src\\" + std::string(i % 97, 'd') + "\\表" + std::to_string(i) + ".c";
        test::AddEntry(r, name, i % 3, statuses[i % 4], i * 13u, i % 500, i % 7, i % 5, i % 3);
        r.files.back().bytes += std::uint64_t{i} << 32;
    }
    return r;
}

TEST(TextOut, ChunkedOutputsAreTheWholeTexts) {
    const CountResult r = LongList();
    const struct {
        const char* what;
        std::string whole;
        void (*write)(const CountResult&, TextOut&);
    } cases[] = {
        {"table", FormatByFile(r),
         [](const CountResult& c, TextOut& o) { WriteByFile(c, NameForm::kStored, o); }},
        {"table for a terminal", FormatByFile(r, NameForm::kTerminal),
         [](const CountResult& c, TextOut& o) { WriteByFile(c, NameForm::kTerminal, o); }},
        {"json", FormatJson(r, true),
         [](const CountResult& c, TextOut& o) { WriteJson(c, true, o); }},
        {"csv", FormatCsv(r),
         [](const CountResult& c, TextOut& o) { WriteCsv(c, Wording::kEnglish, o); }},
        {"csv in Japanese", FormatCsv(r, Wording::kJapanese),
         [](const CountResult& c, TextOut& o) { WriteCsv(c, Wording::kJapanese, o); }},
        {"tsv", FormatTsv(r),
         [](const CountResult& c, TextOut& o) { WriteTsv(c, Wording::kEnglish, o); }},
    };
    for (const auto& c : cases) {
        ASSERT_GT(c.whole.size(), 20 * TextOut::kChunkBytes) << c.what;
        Chunks chunks;
        TextOut out(Collect, &chunks);
        c.write(r, out);
        ASSERT_TRUE(out.Finish()) << c.what;
        std::string joined;
        for (std::size_t i = 0; i < chunks.seen.size(); ++i) {
            const std::string& chunk = chunks.seen[i];
            joined += chunk;
            EXPECT_LT(chunk.size(), TextOut::kChunkBytes + 1024) << c.what << ", chunk " << i;
            // JSON is one line: its chunks end after an entry.
            bool json = c.what == std::string("json");
            if (i + 1 < chunks.seen.size()) {
                EXPECT_EQ(chunk.substr(chunk.size() - (json ? 1 : 2)), json ? "}" : "\r\n")
                    << c.what << ", chunk " << i;
            }
        }
        EXPECT_GT(chunks.seen.size(), 20u) << c.what;
        EXPECT_TRUE(joined == c.whole) << c.what;
    }
    // 64-bit sizes reach every output whole.
    EXPECT_NE(FormatByFile(r).find(std::to_string((std::uint64_t{29999} << 32) + 29999u * 13u)),
              std::string::npos);
}

TEST(TextOut, AFailedWriteIsTold) {
    const CountResult r = LongList();
    for (int failAt : {0, 3}) {
        Chunks chunks;
        chunks.failAt = failAt;
        TextOut out(Collect, &chunks);
        WriteCsv(r, Wording::kEnglish, out);
        EXPECT_FALSE(out.Finish()) << failAt;
        // Nothing is handed on after the failure.
        EXPECT_EQ(chunks.seen.size(), static_cast<std::size_t>(failAt) + 1);
    }
    std::string whole;
    TextOut kept(&whole);
    WriteTsv(r, Wording::kEnglish, kept);
    EXPECT_TRUE(kept.Finish());
    EXPECT_EQ(whole, FormatTsv(r));
}

}  // namespace
}  // namespace lm
