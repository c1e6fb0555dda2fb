// Whatever a project names, the count finishes, reads inside its buffers and
// reports each file as counted or missing; nothing else is lost.
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "engine/count.h"
#include "engine/kinds.h"
#include "engine/report/formatters.h"
#include "tests/common/count_fixture.h"

#if defined(_WIN32)
#include <windows.h>

#else
#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>
#endif

namespace lm {
namespace {

// Each test writes its files through dir_, runs a count, then reads result_ and Missing(). Where
// one body needs a second count whose figures must stay apart, it passes its own CountResult to
// test::CountAs.
class HostileFiles : public test::CountFixture {
  protected:
    // Counts a .dsp in the temp directory that lists each of names.
    CountOutcome CountProject(const std::vector<std::string>& names, ScanFlags flags = 0) {
        // Names go in unquoted and in the order given. The expected Missing() texts depend on that
        // order.
        std::string dsp;
        for (const std::string& n : names) dsp += "SOURCE=" + n + "\r\n";
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return an outcome.
        EXPECT_TRUE(dir_.Write("p.dsp", dsp));
        return CountChosen(dir_.Join("p.dsp"), flags);
    }
};

TEST_F(HostileFiles, OddContentsAreCounted) {
    const struct {
        const char* name;
        // The ELF row passes its length, 12, since a string built from the bare literal would end
        // at the first NUL. Its literal is split after "\x7F" because the E that follows is a hex
        // digit and would be read as part of the escape.
        std::string bytes;
        // Line feeds plus one, whatever the other bytes are: the empty file has 1 line, and
        // binary.c with two line feeds has 3.
        std::int64_t lines;
    } cases[] = {
        {"empty.c", "", 1},
        {"zeros.c", std::string(4096, '\0'), 1},
        {"binary.c",
         std::string("\x7F"
                     "ELF\x01\n\x00\xFF\n/*\x00",
                     12),
         3},
        {"noend.c", "int x;", 1},
        {"sjis.c", "\x95\x5C\x8E\xA6 // \x95\x5C\r\n", 2},
    };
    std::vector<std::string> names;
    std::int64_t bytes = 0;
    std::int64_t lines = 0;
    for (const auto& c : cases) {
        ASSERT_TRUE(dir_.Write(c.name, c.bytes));
        names.push_back(c.name);
        bytes += static_cast<std::int64_t>(c.bytes.size());
        lines += c.lines;
    }
    ASSERT_EQ(CountProject(names), CountOutcome::kOk);
    // The byte and line totals follow the table, but this number is written out, so a new row in
    // cases needs it raised too.
    EXPECT_EQ(result_.fileCount, 5);
    EXPECT_EQ(result_.totalBytes, bytes);
    EXPECT_EQ(result_.totalLines, lines);
    EXPECT_EQ(Missing(), "");
}

TEST_F(HostileFiles, AHundredMegabyteLineCounts) {
    std::string big(100 << 20, 'x');
    ASSERT_TRUE(dir_.Write("big.c", big));
    big.clear();
    ASSERT_EQ(CountProject({"big.c"}, kExcludeComments), CountOutcome::kOk);
    // 100 << 20 is 104,857,600 bytes without one line feed. The single line is text, so leaving
    // comments out does not remove it.
    EXPECT_EQ(result_.totalBytes, 100 << 20);
    EXPECT_EQ(result_.totalLines, 1);
}

TEST_F(HostileFiles, ADirectoryIsMissing) {
    ASSERT_TRUE(dir_.MakeDir("d.c"));
    // The name has a source extension, so it passes the kind check and fails only as a file. A
    // listed file that can't be read doesn't fail the count: the outcome stays kOk.
    ASSERT_EQ(CountProject({"d.c"}), CountOutcome::kOk);
    // The missing list opens with a line break and ends each name with another; with nothing
    // missing it is the empty string.
    EXPECT_EQ(Missing(), "\r\nd.c\r\n");
}

// A sparse file of 5 GiB, line feeds past 4 GiB: its size and offsets
// would wrap in 32 bits.
TEST_F(HostileFiles, AFileOf5GiBCountsWhole) {
    std::string path = dir_.Join("huge.c");
    ASSERT_TRUE(dir_.Write("ok.c", "x\n"));
    // 5,368,709,120 bytes. The ULL matters, as shifting a plain int this far would overflow.
    const std::uint64_t size = 5ULL << 30;
    // The first line feed is at offset 4,294,967,297, which would be 1 if cut to 32 bits. The
    // other two are the last two bytes, so the file has three line feeds and four lines: NULs,
    // NULs ending in "/", and two blank ones.
    ASSERT_TRUE(dir_.WriteSparse("huge.c", size, {{(1ULL << 32) + 1, "\n"}, {size - 3, "/\n\n"}}));
    // Comment and blank lines taken off: the "/" is text, the last two
    // lines are blank.
    ASSERT_EQ(CountProject({"huge.c", "ok.c"}, kExcludeComments | kExcludeBlank),
              CountOutcome::kOk);
    EXPECT_EQ(Missing(), "");
    EXPECT_EQ(result_.totalBytes, size + 2);
    // Two lines of huge.c are left once its blank ones go. In ok.c the "x" stays and the empty
    // line after its line feed goes.
    EXPECT_EQ(result_.totalLines, 2 + 1);
    ASSERT_EQ(result_.files.size(), 2u);
    const FileEntry& huge = result_.files[0];
    EXPECT_EQ(huge.bytes, size);
    // The per-file figure still includes blank lines; only totalLines has them taken off.
    EXPECT_EQ(huge.lines, 4u);
    EXPECT_EQ(huge.comment, 0u);
    EXPECT_EQ(huge.blank, 2u);
    // The total of both files, 5,368,709,120 + 2, must reach the JSON text in full as well.
    EXPECT_NE(FormatJson(result_, true).find("\"bytes\":5368709122"), std::string::npos);
}

#if !defined(_WIN32)
TEST_F(HostileFiles, SpecialFilesAreMissingAndNothingHangs) {
    std::string fifo = dir_.Join("fifo.c");
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A relative link target is resolved from the folder that holds the link, so these names all
    // mean files in the temp directory.
    ASSERT_EQ(symlink("absent-target.c", dir_.Join("dangling.c").c_str()), 0);
    // The two links point at each other, so resolving either one ends in an error and not at a
    // file.
    ASSERT_EQ(symlink("loop-b.c", dir_.Join("loop-a.c").c_str()), 0);
    ASSERT_EQ(symlink("loop-a.c", dir_.Join("loop-b.c").c_str()), 0);
    ASSERT_TRUE(dir_.Write("real.c", "x\n"));
    ASSERT_EQ(symlink("real.c", dir_.Join("link.c").c_str()), 0);
    ASSERT_EQ(CountProject({"fifo.c", "/dev/zero.c", "dangling.c", "loop-a.c", "link.c"}),
              CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\nfifo.c\r\n/dev/zero.c\r\ndangling.c\r\nloop-a.c\r\n");
    EXPECT_EQ(result_.totalLines, 2);  // a link to a regular file counts
    // /dev/zero itself, chosen by a project that names it with a source extension.
    ASSERT_EQ(symlink("/dev/zero", dir_.Join("zero.c").c_str()), 0);
    CountResult job;
    ASSERT_TRUE(dir_.Write("z.dsp", "SOURCE=zero.c\r\n"));
    // /dev/zero never reaches an end of file, so reading it to the end would not finish. The
    // link's own name, zero.c, gets it past the kind check.
    ASSERT_EQ(test::CountAs(job, dir_.Join("z.dsp")), CountOutcome::kOk);
    EXPECT_EQ(FormatMissing(job), "\r\nzero.c\r\n");
}

TEST_F(HostileFiles, Utf8NamesAreCarriedOverUnchanged) {
    ASSERT_TRUE(dir_.Write("日本語/ファイル.c", "x\r\ny\r\n"));
    // The project separates folders with a backslash while the file was written with a slash. The
    // first name must still be found, and the absent one is reported with its backslash as
    // written.
    ASSERT_EQ(CountProject({"日本語\\ファイル.c", "日本語\\無い.c"}), CountOutcome::kOk);
    EXPECT_EQ(result_.totalLines, 3);
    EXPECT_EQ(Missing(), "\r\n日本語\\無い.c\r\n");
}
#else
TEST_F(HostileFiles, DeviceNamesAreMissing) {
    // Windows reserves these device names even with an extension behind them. All four have source
    // or header extensions, so they are admitted and then listed as missing.
    ASSERT_EQ(CountProject({"nul.c", "con.c", "com1.c", "aux.h"}), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\nnul.c\r\ncon.c\r\ncom1.c\r\naux.h\r\n");
}

TEST_F(HostileFiles, AFileHeldOpenIsMissing) {
    ASSERT_TRUE(dir_.Write("held.c", "x\r\n"));
    // A share mode of 0 refuses every other open while this handle lives, so the count has to run
    // before CloseHandle.
    HANDLE held = CreateFileA(dir_.Join("held.c").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_EQ(CountProject({"held.c"}), CountOutcome::kOk);
    CloseHandle(held);
    EXPECT_EQ(Missing(), "\r\nheld.c\r\n");
}

// 表 is 0x95 0x5C: its second byte is a backslash.
TEST_F(HostileFiles, ShiftJisNamesWithABackslashByteCount) {
    // The narrow Windows calls below read names in the ANSI code page. Under another one the bytes
    // 0x95 0x5C would not be a single character.
    ASSERT_EQ(GetACP(), 932u);
    std::string folder = dir_.Join("\x95\x5C");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    // The first backslash is the separator; the 0x5C after 0x95 belongs to the file name.
    std::string file = folder + "\\\x95\x5C.c";
    HANDLE f = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(f, "a\r\nb\r\n", 6, &written, nullptr);
    CloseHandle(f);
    // The first name exists and gives the 6 bytes. The second lies in the same folder but was
    // never created, so it alone is missing.
    ASSERT_EQ(CountProject({"\x95\x5C\\\x95\x5C.c", "\x95\x5C\\\x8E\xA6.c"}), CountOutcome::kOk);
    EXPECT_EQ(result_.totalBytes, 6);
    EXPECT_EQ(Missing(), "\r\n\x95\x5C\\\x8E\xA6.c\r\n");
    // Chosen by itself, from inside the folder.
    CountResult job;
    ASSERT_EQ(test::CountAs(job, file), CountOutcome::kOk);
    EXPECT_EQ(job.totalLines, 3);
    EXPECT_EQ(FormatMissing(job), "");
}
#endif

// Linux allows 255 bytes a name, so long paths go through folders.
std::string LongRelativePath(std::size_t length) {
    // Adds folders of 99 letters and a backslash while more than 100 bytes remain, then fills the
    // rest with the file name. 259 gives two folders and a 59-byte name; 300 gives two and a
    // 100-byte name. The rest must be at least 2 bytes, to hold ".c".
    std::string path;
    while (path.size() + 100 < length) path += std::string(99, 'd') + "\\";
    path += std::string(length - path.size() - 2, 'f') + ".c";
    return path;
}

// A name longer than 259 bytes is held whole by every grammar: cut, it
// would be another file's name (".cxxx…" cut to ".c"). Its kind is its own
// extension's; an admitted one is listed missing as written, never opened.
TEST_F(HostileFiles, NamesOver259BytesAreHeldWholeInEveryGrammar) {
    std::string exact = LongRelativePath(259);
    std::string absent = exact;
    // Changes the last letter before ".c", so that other, if cut to 259 bytes, would be a C source
    // that doesn't exist and would show up in Missing().
    absent[absent.size() - 3] = 'g';
    std::string other = absent + std::string(41, 'x');  // ".cxxx…": of no kind
    std::string source = LongRelativePath(300);         // a C source, too long to open
    ASSERT_EQ(exact.size(), 259u);
#if !defined(_WIN32)
    ASSERT_TRUE(dir_.Write(exact, "x\r\n"));
#endif
    const struct {
        const char* chosen;
        std::string text;
    } projects[] = {
        {"p.dsp", "SOURCE=" + exact + "\r\nSOURCE=\"" + other + "\"\r\nSOURCE=" + source + "\r\n"},
        {"p.vbp", "Type=Exe\r\nModule=A; " + exact + "\r\nClass=B; " + other +
                      "\r\nForm=" + source + "\r\n"},
        {"p.vcproj", "<VisualStudioProject><Files><File RelativePath=\"" + exact +
                         "\"/><File RelativePath=\"" + other + "\"/><File RelativePath=\"" +
                         source + "\"/></Files></VisualStudioProject>\r\n"},
    };
    for (const auto& p : projects) {
        ASSERT_TRUE(dir_.Write(p.chosen, p.text));
        ASSERT_EQ(CountChosen(dir_.Join(p.chosen)), CountOutcome::kOk) << p.chosen;
        // Listed ends each name with "|", so a name that was cut, dropped or reordered in any
        // grammar shows here.
        EXPECT_EQ(test::Listed(result_), exact + "|" + other + "|" + source + "|") << p.chosen;
        ASSERT_EQ(result_.files.size(), 3u) << p.chosen;
        EXPECT_EQ(result_.files[1].status, FileStatus::kOtherKind) << p.chosen;
#if defined(_WIN32)
        // Windows opens no path past 259 bytes in all, and the temporary
        // directory comes in front of this one: it is listed as missing.
        EXPECT_EQ(Missing(), "\r\n" + exact + "\r\n" + source + "\r\n") << p.chosen;
        EXPECT_EQ(result_.totalBytes, 0) << p.chosen;
#else
        EXPECT_EQ(Missing(), "\r\n" + source + "\r\n") << p.chosen;
        EXPECT_EQ(result_.totalBytes, 3) << p.chosen;
#endif
        // exact and source count as files even when missing; other is of no counted kind and is
        // left out.
        EXPECT_EQ(result_.fileCount, 2) << p.chosen;
    }
}

TEST_F(HostileFiles, LongWorkspacePathsAreHeldWholeAndListed) {
    std::string longer = std::string(300, 'w') + ".dsp";
    // The project name is 304 bytes long. It can't be opened, yet the workspace count succeeds and
    // lists it whole.
    ASSERT_TRUE(dir_.Write("w.dsw", "Project: \"p\"=" + longer + " - x\r\n"));
    ASSERT_EQ(CountChosen(dir_.Join("w.dsw")), CountOutcome::kOk);
    EXPECT_EQ(Missing(), "\r\n" + longer + "\r\n");
}

TEST_F(HostileFiles, ChosenNamesOf259BytesAreTakenAndLongerRefused) {
    std::string chosen = dir_.Path() + std::string(1, test::NativeSeparator());
    // Pads the name so that the whole path is 259 bytes. The temp directory's path must be short
    // enough to leave room for this, and long enough that the name stays within the file system's
    // limit.
    chosen += std::string(259 - chosen.size() - 2, 'n') + ".c";
    ASSERT_EQ(chosen.size(), 259u);
    // The file is never written, so kOk here means only that the name was accepted.
    EXPECT_EQ(CountChosen(chosen), CountOutcome::kOk);
    CountResult job;
    FileKind kind;
    // The 260-byte name ends in ".cc", a known extension, so it is the length and not the kind
    // that makes it undefined.
    std::string longer = chosen + "c";
    kind.ClassifyFile(longer.c_str());
    EXPECT_EQ(kind.Code(), 0xFF05FFu);
    EXPECT_EQ(test::CountAs(job, longer), CountOutcome::kNameTooLong);
}

TEST_F(HostileFiles, AHundredThousandListedFilesAndFiftyThousandMissing) {
    ASSERT_TRUE(dir_.Write("a.c", "x\r\n"));
    std::string dsp;
    std::string missing = "\r\n";
    for (int i = 0; i < 100000; ++i) {
        if (i % 2 == 0) {
            dsp += "SOURCE=a.c\r\n";
        } else {
            std::string name = "absent" + std::to_string(i) + ".c";
            dsp += "SOURCE=" + name + "\r\n";
            missing += name + "\r\n";
        }
    }
    ASSERT_TRUE(dir_.Write("p.dsp", dsp));
    ASSERT_EQ(CountChosen(dir_.Join("p.dsp")), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 100000);
    // The one a.c is listed 50,000 times and counted each time, 3 bytes and 2 lines a time:
    // repeated names are not merged.
    EXPECT_EQ(result_.totalBytes, 3 * 50000);
    EXPECT_EQ(result_.totalLines, 2 * 50000);
    EXPECT_EQ(Missing(), missing);
}

TEST_F(HostileFiles, AWorkspaceOfAThousandProjects) {
    std::string dsw;
    for (int i = 0; i < 1000; ++i) {
        std::string name = "p" + std::to_string(i);
        dsw +=
            "Project: \"" + name + "\"=.\\" + name + "\\" + name + ".dsp - Package Owner=<4>\r\n";
        ASSERT_TRUE(
            dir_.Write(name + "/" + name + ".dsp", "SOURCE=.\\x.c\r\nSOURCE=..\\shared.c\r\n"));
    }
    ASSERT_TRUE(dir_.Write("w.dsw", dsw));
    ASSERT_TRUE(dir_.Write("p7/x.c", "x\r\n"));
    ASSERT_TRUE(dir_.Write("shared.c", "a\r\nb\r\n"));
    ASSERT_EQ(CountChosen(dir_.Join("w.dsw")), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 2000);
    // Only p7 has an x.c, worth 3 bytes. shared.c is one file of 6 bytes, reached from all 1,000
    // projects and counted for each.
    EXPECT_EQ(result_.totalBytes, 3 + 6 * 1000);
    std::string missing = Missing();
    // A file listed by a workspace's project is reported as the project's folder joined to the
    // name as written, with the inner ".\" kept.
    EXPECT_EQ(missing.find(".\\p7\\.\\x.c"), std::string::npos);
    EXPECT_NE(missing.find("\r\n.\\p999\\.\\x.c\r\n"), std::string::npos);
}

TEST_F(HostileFiles, ProjectsThatNameThemselves) {
    ASSERT_TRUE(dir_.Write("p.dsp", "SOURCE=p.dsp\r\nSOURCE=a.c\r\n"));
    ASSERT_TRUE(dir_.Write("a.c", "x\r\n"));
    ASSERT_EQ(CountChosen(dir_.Join("p.dsp")), CountOutcome::kOk);
    EXPECT_EQ(result_.fileCount, 1);  // the project itself is of no source kind
    EXPECT_EQ(Missing(), "");

    CountResult job;
    ASSERT_TRUE(dir_.Write("w.dsw", "Project: \"w\"=w.dsw - x\r\nSOURCE=a.c\r\n"));
    // The workspace names itself as its project, and the count must still end after reading that
    // text once as a project.
    ASSERT_EQ(test::CountAs(job, dir_.Join("w.dsw")), CountOutcome::kOk);
    EXPECT_EQ(job.fileCount, 1);  // its own text, read as a project, names a.c
    EXPECT_EQ(job.totalBytes, 3);
}

}  // namespace
}  // namespace lm
