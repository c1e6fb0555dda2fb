/*
 * Runs single files through CountJob and compares the totals, the report text, the list of missing
 * files and the process's current directory with figures worked out by hand. The fixture's Count
 * classifies a path and runs the count, leaving the results in job_ and the name of the kind in
 * kindName_; Report formats both, so it has to come after Count. A count may move the current
 * directory, which the whole test process shares, and so some tests read it before and after. The
 * later tests drive the missing list and FileList directly, with AllocationFaults making memory
 * run out for the length of a scope.
 */
#include "engine/count_job.h"

#include <gtest/gtest.h>
#include <string>

#include "engine/report.h"
#include "support/current_dir.h"
#include "support/file_handle.h"
#include "tests/common/count_fixture.h"
#include "tests/common/heap_faults.h"

namespace lm {
namespace {

class CountJobTest : public test::CountFixture {
  protected:
    // Counts path as the windows do: classify, then count with the flags ticked.
    int Count(const std::string& path, ScanFlags ticked) {
        // The flags must be in place before the count runs, and ClassifyFile must come before
        // Code(), which passes on the kind of the file just classified.
        job_.SetScanFlags(ticked);
        kindName_ = kind_.ClassifyFile(path.c_str());
        return job_.RunCount(path.c_str(), kind_.Code());
    }

    std::string Report(const std::string& path) {
        char report[kReportBufferSize];
        EXPECT_EQ(FormatReport(report, sizeof report, path.c_str(), kindName_.c_str(), job_), 0);
        return report;
    }

    std::string CurrentDir() {
        char buffer[4096];
        EXPECT_EQ(GetCurrentDir(buffer, sizeof buffer), 0);
        return buffer;
    }

    FileKind kind_;
    std::string kindName_;
};

// The lines take 12 + 3 + 9 + 3 bytes. What follows the last line feed counts as a line even when
// empty, so 4 line feeds make 5 lines.
const char kMainC[] = "int main()\r\n{\r\n  // hi\r\n}\r\n";  // 27 bytes, 4 line feeds

TEST_F(CountJobTest, CountsOneFileOnDiskIntoTheReport) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    std::string path = dir_.Join("main.c");
    ASSERT_EQ(Count(path, 0), 0);
    // Nothing was ticked, yet the flags read 0x1: the job sets that bit without being asked.
    EXPECT_EQ(Report(path),
              "プロジェクトファイル 「main.c」 結果\r\n\r\n"
              "ファイルタイプ\t\t: Cソースファイル\r\n"
              "スキャンフラグ\t\t: 0x1\r\n\r\n"
              "ファイル数\t\t: 1\r\n"
              "総ファイルサイズ\t: 27 バイト\r\n"
              "総行数\t\t\t: 5 行\r\n");
    EXPECT_STREQ(job_.MissingText(), "");
    ASSERT_NE(job_.Files().First(), nullptr);
    // The node keeps the bare name and not the path given, so it can be opened only while the
    // file's directory is current.
    EXPECT_STREQ(job_.Files().First()->path, "main.c");
    EXPECT_EQ(job_.Files().First()->next, nullptr);
    // The file's directory is now current: the bare name opens.
    FileHandle f;
    EXPECT_TRUE(NativeFileTraits::IsValid(f.OpenRead("main.c")));
}

TEST_F(CountJobTest, CommentExclusionAndFlagsShowInTheReport) {
    ASSERT_TRUE(dir_.Write("main.c", kMainC));
    std::string path = dir_.Join("main.c");
    ASSERT_EQ(Count(path, EXCLUDE_COMMENTS), 0);
    std::string report = Report(path);
    // The 0x1 of a plain count joined by 0x2 for the comments. One of the 5 lines is a comment,
    // which leaves 4.
    EXPECT_NE(report.find("スキャンフラグ\t\t: 0x3\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("総行数\t\t\t: 4 行\r\n"), std::string::npos) << report;
}

TEST_F(CountJobTest, EachSourceKindCountsUnderItsOwnRule) {
    // One comment line in each of three styles. A kind that goes by a single style drops one line,
    // 5 - 1 = 4, while a rule that took all three would leave 2.
    const std::string text = "; a\r\n' b\r\n// c\r\nx\r\n";  // 4 line feeds: 5 lines
    const struct {
        const char* name;
        std::int64_t lines;  // with comments excluded
    } cases[] = {{"a.c", 4}, {"a.rc", 4}, {"a.def", 4}, {"a.frm", 4}, {"a.bas", 4}, {"a.cls", 4}};
    for (const auto& c : cases) {
        CountJob job;
        ASSERT_TRUE(dir_.Write(c.name, text));
        ASSERT_EQ(test::CountAs(job, dir_.Join(c.name), EXCLUDE_COMMENTS), 0) << c.name;
        EXPECT_EQ(job.TotalLines(), c.lines) << c.name;
        EXPECT_EQ(job.TotalBytes(), static_cast<std::int64_t>(text.size()));
    }
}

TEST_F(CountJobTest, AnExcludedHeaderCountsNothing) {
    ASSERT_TRUE(dir_.Write("a.h", "x\n"));
    // Leaving the header out is no failure: the count returns 0, and the file is neither counted
    // nor listed as missing.
    ASSERT_EQ(Count(dir_.Join("a.h"), EXCLUDE_HEADER), 0);
    EXPECT_EQ(job_.FileCount(), 0);
    EXPECT_EQ(job_.TotalBytes(), 0);
    EXPECT_EQ(job_.TotalLines(), 0);
    EXPECT_STREQ(job_.MissingText(), "");
}

TEST_F(CountJobTest, AnAbsentFileIsListedAsMissing) {
    ASSERT_EQ(Count(dir_.Join("absent.c"), 0), 0);
    // A missing file still counts as a file of the project; it just adds no lines.
    EXPECT_EQ(job_.FileCount(), 1);
    EXPECT_EQ(job_.TotalLines(), 0);
    EXPECT_STREQ(job_.MissingText(), "\r\nabsent.c\r\n");
}

TEST_F(CountJobTest, ADirectoryNamedAsASourceIsListedAsMissing) {
    ASSERT_TRUE(dir_.MakeDir("d.c"));
    ASSERT_EQ(Count(dir_.Join("d.c"), 0), 0);
    EXPECT_STREQ(job_.MissingText(), "\r\nd.c\r\n");
}

TEST_F(CountJobTest, RefusesEmptyAndUnknownNames) {
    std::string before = CurrentDir();
    // A null or empty path gives 2, apart from the 1 for an unknown kind below, and is refused
    // before a node is added or the directory changes.
    EXPECT_EQ(job_.RunCount(nullptr, 0x010000), 2);
    EXPECT_EQ(job_.RunCount("", 0x010000), 2);
    EXPECT_EQ(job_.Files().First(), nullptr);
    EXPECT_EQ(CurrentDir(), before);
    // No dot at all, a dot with nothing after it, and an ending that merely begins like a known
    // one.
    for (const char* name : {"Makefile", "notes.", "a.ccc"}) {
        CountJob job;
        EXPECT_EQ(test::CountAs(job, name), 1) << name;
    }
}

TEST_F(CountJobTest, AFileAtTheRootMakesTheRootCurrent) {
    // The only separator is the first character, so a directory cut off before it would be empty.
    // It has to stay part of the directory.
    std::string root = std::string(1, test::NativeSeparator());
    ASSERT_EQ(Count(root + "lm-surely-absent.c", 0), 0);
    std::string now = CurrentDir();
#if defined(_WIN32)
    EXPECT_EQ(now.size(), 3u) << now;  // a drive root
    EXPECT_EQ(now.substr(1), ":\\");
#else
    EXPECT_EQ(now, "/");
#endif
    EXPECT_STREQ(job_.MissingText(), "\r\nlm-surely-absent.c\r\n");
}

TEST_F(CountJobTest, ADirectoryTooLongForItsSeparatorIsNotApplied) {
    std::string before = CurrentDir();
    // With its ending the name has 257 characters. That is under the 259 a list node keeps, so the
    // missing list shows it uncut.
    std::string name(255, 'n');
    name += ".c";  // no separator: the whole name is the "directory"
    ASSERT_EQ(Count(name, 0), 0);
    EXPECT_EQ(CurrentDir(), before);
    EXPECT_EQ(std::string(job_.MissingText()), "\r\n" + name + "\r\n");
}

TEST_F(CountJobTest, NoMemoryForTheNodeFailsTheCount) {
    ASSERT_TRUE(dir_.Write("a.c", "x"));
    std::string path = dir_.Join("a.c");
    // Classified before the faults begin, so that the failing allocation falls within RunCount.
    kind_.ClassifyFile(path.c_str());
    test::AllocationFaults faults(0);
    EXPECT_EQ(job_.RunCount(path.c_str(), kind_.Code()), 1);
}

TEST_F(CountJobTest, NoMemoryForTheContentsListsTheFile) {
    ASSERT_TRUE(dir_.Write("a.c", "x"));
    std::string path = dir_.Join("a.c");
    kind_.ClassifyFile(path.c_str());
    {
        // The one allocation granted puts the file in the list. Unlike a failed node, contents
        // that find no memory leave the count at 0, with the file counted and no bytes added.
        test::AllocationFaults faults(1);  // the node, then nothing
        ASSERT_EQ(job_.RunCount(path.c_str(), kind_.Code()), 0);
    }
    EXPECT_EQ(job_.FileCount(), 1);
    EXPECT_EQ(job_.TotalBytes(), 0);
}

TEST(MissingList, EntriesFollowOneLineBreakEach) {
    CountJob job;
    EXPECT_STREQ(job.MissingText(), "");
    job.AddMissingFile("a\\one.c");
    EXPECT_STREQ(job.MissingText(), "\r\na\\one.c\r\n");
    job.AddMissingFile("two.c");
    EXPECT_STREQ(job.MissingText(), "\r\na\\one.c\r\ntwo.c\r\n");
}

TEST(MissingList, AnEntryIsAddedWholeOrNotAtAll) {
    CountJob job;
    job.AddMissingFile("one.c");
    // Long enough to need more memory than the short entry took, and built before the faults begin
    // so that only the append meets them.
    std::string longName(3000, 'x');
    {
        test::AllocationFaults faults(0);
        job.AddMissingFile(longName.c_str());
    }
    EXPECT_STREQ(job.MissingText(), "\r\none.c\r\n");
    job.AddMissingFile("two.c");
    EXPECT_STREQ(job.MissingText(), "\r\none.c\r\ntwo.c\r\n");
}

TEST(CountLines, AFileThatCannotBeOpenedLeavesTheOutputs) {
    CountJob job;
    // Values no count would leave by chance, so any write to the outputs shows.
    std::int64_t lines = 77;
    std::uint32_t bytes = 88;
    EXPECT_EQ(job.CountLines("lm-surely-absent.c", &lines, &bytes, 0x010000), -1);
    EXPECT_EQ(lines, 77);
    EXPECT_EQ(bytes, 88u);
}

TEST(FileList, KeepsTheOrderAndFreesEverything) {
    FileList list;
    EXPECT_EQ(list.First(), nullptr);
    // Freeing an empty list is allowed, and a freed list can be filled again, as below.
    list.FreeFiles();
    for (const char* p : {"a.c", "b.c", "c.c"}) ASSERT_EQ(list.AppendFile(p), 0);
    std::string seen;
    for (FileNode* n = list.First(); n != nullptr; n = n->next) seen += std::string(n->path) + ";";
    EXPECT_EQ(seen, "a.c;b.c;c.c;");
    list.FreeFiles();
    EXPECT_EQ(list.First(), nullptr);
    // A path of 300 characters is cut to 259, and the append still reports success.
    ASSERT_EQ(list.AppendFile(std::string(300, 'p').c_str()), 0);
    EXPECT_EQ(std::string(list.First()->path), std::string(259, 'p'));
    // Thousands of nodes span many blocks and keep their paths.
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(list.AppendFile(std::to_string(i).c_str()), 0);
    // Starts at -1 because ++n comes before each comparison: the first node after the long path
    // must read "0", and 5000 nodes end at 4999.
    int n = -1;
    for (FileNode* node = list.First()->next; node != nullptr; node = node->next) {
        ASSERT_EQ(std::string(node->path), std::to_string(++n));
    }
    EXPECT_EQ(n, 4999);
    list.FreeFiles();
    // After the free, an append needs new memory. Without it the call returns 1 and the list stays
    // empty, with no half-made node.
    test::AllocationFaults faults(0);
    EXPECT_EQ(list.AppendFile("d.c"), 1);
    EXPECT_EQ(list.First(), nullptr);
}

}  // namespace
}  // namespace lm
