// One counter opens file after file, each by its name within the directory
// of the file before where it can: whatever the order of the directories,
// and whatever becomes of a directory between two files, every file counts
// as it counts opened alone by its whole path.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "engine/file_count.h"
#include "engine/scan/line_scan.h"
#include "tests/common/code_page_scope.h"
#include "tests/common/temp_dir.h"
#include "tests/common/test_texts.h"

#if defined(_WIN32)
#include <direct.h>
#include <stdio.h>
#else
#include <stdio.h>
#include <unistd.h>

#include <sys/stat.h>
#endif

namespace lm {
namespace {

// kDecoy writes a file by its native path as given (POSIX only): bytes no
// name of the code page spells, for a split at the wrong byte to find.
enum class Act { kWrite, kMakeDir, kRemoveFile, kRemoveDir, kCount, kDecoy };

struct Step {
    Act act;
    std::string path;  // relative, "\" between its names
    FileCountOutcome expect = FileCountOutcome::kCounted;
};

struct Case {
    const char* name;
    std::vector<Step> steps;
    bool japanese = false;
};

// A text of its own for every file written: its length and its lines tell
// one file from another.
std::string TextFor(const std::string& path, int serial) {
    std::string line = "int v" + std::to_string(serial) + "; /* " + path + " */\r\n";
    return test::Repeat(line + "\r\n// note\r\n", 1 + serial % 97);
}

bool WriteNative(const std::string& root, const std::string& native, const std::string& bytes) {
#if defined(_WIN32)
    (void)root;
    (void)native;
    (void)bytes;
    return true;
#else
    std::string full = root + "/" + native;
    for (std::size_t i = root.size() + 1; i < full.size(); ++i) {
        if (full[i] == '/') (void)mkdir(full.substr(0, i).c_str(), 0755);
    }
    FILE* f = fopen(full.c_str(), "wb");
    if (f == nullptr) return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && written;
#endif
}

bool RemoveFile(const std::string& native) {
    return remove(native.c_str()) == 0;
}

bool RemoveDir(const std::string& native) {
#if defined(_WIN32)
    return _rmdir(native.c_str()) == 0;
#else
    return rmdir(native.c_str()) == 0;
#endif
}

Case ManyDirectories() {
    Case c{"many directories", {}};
    for (int d = 0; d < 64; ++d) {
        for (int f = 0; f < 4; ++f) {
            std::string path = "d" + std::to_string(d) + "\\s" + std::to_string(d % 3) + "\\f" +
                               std::to_string(f) + ".c";
            c.steps.push_back({Act::kWrite, path});
            c.steps.push_back({Act::kCount, path});
        }
        // The directory above, between two of its subdirectory's files.
        std::string upper = "d" + std::to_string(d) + "\\up.c";
        c.steps.push_back({Act::kWrite, upper});
        c.steps.push_back({Act::kCount, upper});
    }
    return c;
}

Case AlternatingDirectories() {
    Case c{"alternating directories", {}};
    const char* dirs[] = {"a", "b", "a\\b", "b\\a"};
    for (int f = 0; f < 40; ++f) {
        for (const char* d : dirs) {
            std::string path = std::string(d) + "\\n" + std::to_string(f) + ".c";
            c.steps.push_back({Act::kWrite, path});
        }
    }
    for (int f = 0; f < 40; ++f) {
        for (const char* d : dirs)
            c.steps.push_back({Act::kCount, std::string(d) + "\\n" + std::to_string(f) + ".c"});
        // Absent names between present ones, in a kept directory and not.
        c.steps.push_back({Act::kCount, "a\\absent.c", FileCountOutcome::kMissing});
        c.steps.push_back({Act::kCount, "none\\absent.c", FileCountOutcome::kMissing});
    }
    return c;
}

const FileCountOutcome kMissing = FileCountOutcome::kMissing;

std::vector<Case> Cases() {
    std::vector<Case> cases = {
        ManyDirectories(),
        AlternatingDirectories(),
        {"a directory replaced by a file",
         {{Act::kWrite, "r\\x.c"},
          {Act::kWrite, "r\\y.c"},
          {Act::kCount, "r\\x.c"},
          {Act::kRemoveFile, "r\\x.c"},
          {Act::kRemoveFile, "r\\y.c"},
          {Act::kRemoveDir, "r"},
          {Act::kWrite, "r"},
          {Act::kCount, "r\\y.c", kMissing},
          {Act::kCount, "r"},
          {Act::kRemoveFile, "r"},
          {Act::kWrite, "r\\y.c"},
          {Act::kCount, "r\\y.c"},
          {Act::kCount, "r\\x.c", kMissing}}},
        {"a directory made anew under its name",
         {{Act::kWrite, "m\\x.c"},
          {Act::kCount, "m\\x.c"},
          {Act::kRemoveFile, "m\\x.c"},
          {Act::kRemoveDir, "m"},
          {Act::kWrite, "m\\x.c"},
          {Act::kCount, "m\\x.c"}}},
        {"no regular file within a kept directory",
         {{Act::kWrite, "k\\x.c"},
          {Act::kMakeDir, "k\\sub.c"},
          {Act::kCount, "k\\x.c"},
          {Act::kCount, "k\\sub.c", kMissing},
          {Act::kCount, "k\\x.c\\y.c", kMissing},
          {Act::kCount, "k\\x.c"}}},
        // 表 ends in 0x5C: the directory ends after its second byte, not
        // before it.
        {"Japanese names",
         {{Act::kWrite, "\x95\x5C\\\x95\x5C.c"},
          {Act::kWrite, "\x95\x5C\\a.c"},
          {Act::kDecoy, "\x95\x5C/\x95/.c"},
          {Act::kCount, "\x95\x5C\\\x95\x5C.c"},
          {Act::kCount, "\x95\x5C\\a.c"},
          {Act::kCount, "\x95\x5C\\\x95\x5C.c"}},
         true},
    };
    return cases;
}

TEST(FileCounterDirectories, FilesCountAsOpenedByTheirWholePath) {
    for (const Case& c : Cases()) {
        test::CodePageScope scope(c.japanese ? 932u : kCodePageUtf8);
        if (c.japanese && !scope.Active()) continue;
        test::TempDir dir;
        std::map<std::string, std::string> texts;  // what each file holds now
        FileCounter counter(4096);
        DescriptorWatch watch;
        int serial = 0;
        auto check = [&](const std::string& path, FileCountOutcome expect, FileCounter& with,
                         DescriptorWatch& w, const std::string& what) {
            std::uint64_t bytes = 0;
            LineFigures f;
            FileCountOutcome got =
                with.Count(dir.Join(path).c_str(), CountMode::kCStyle, LineSplit::kFull,
                           GeneratedTest::kNone, w, 0, &bytes, &f);
            ASSERT_EQ(got, expect) << what;
            EXPECT_FALSE(w.AnyHeld()) << what;
            if (expect != FileCountOutcome::kCounted) return;
            const std::string& text = texts[path];
            LineFigures whole = CountLineFigures(text.data(), text.size(), CountMode::kCStyle,
                                                 LineSplit::kFull, GeneratedTest::kNone);
            EXPECT_EQ(bytes, text.size()) << what;
            EXPECT_EQ(f.lines, whole.lines) << what;
            EXPECT_EQ(f.comment, whole.comment) << what;
            EXPECT_EQ(f.blank, whole.blank) << what;
        };
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            std::string what = std::string(c.name) + ", step " + std::to_string(i) + ", " + s.path;
            switch (s.act) {
                case Act::kWrite:
                    texts[s.path] = TextFor(s.path, serial++);
                    ASSERT_TRUE(dir.Write(s.path, texts[s.path])) << what;
                    break;
                case Act::kDecoy:
                    ASSERT_TRUE(WriteNative(dir.Path(), s.path, TextFor("decoy", 50))) << what;
                    break;
                case Act::kMakeDir:
                    ASSERT_TRUE(dir.MakeDir(s.path)) << what;
                    break;
                case Act::kRemoveFile:
                    texts.erase(s.path);
                    ASSERT_TRUE(RemoveFile(dir.Join(s.path))) << what;
                    break;
                case Act::kRemoveDir:
                    ASSERT_TRUE(RemoveDir(dir.Join(s.path))) << what;
                    break;
                case Act::kCount:
                    check(s.path, s.expect, counter, watch, what);
                    break;
            }
        }
        // Two counts after, on the same counter, then on a new one: each
        // name as the tree stands now.
        FileCounter fresh(4096);
        for (int round = 0; round < 3; ++round) {
            DescriptorWatch next;
            FileCounter& with = round < 2 ? counter : fresh;
            for (const Step& s : c.steps) {
                if (s.act != Act::kCount) continue;
                FileCountOutcome expect = texts.count(s.path) != 0 ? FileCountOutcome::kCounted
                                                                   : FileCountOutcome::kMissing;
                check(s.path, expect, with, next,
                      std::string(c.name) + ", again " + std::to_string(round) + ", " + s.path);
            }
        }
    }
}

}  // namespace
}  // namespace lm
