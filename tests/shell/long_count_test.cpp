// A count long enough to watch: the window keeps answering, the title shows
// the progress, and Escape, 終了 or the close box stop it.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>

#include "resources/resource_ids.h"
#include "tests/common/temp_dir.h"
#include "tests/shell/app_fixture.h"

namespace lm::test {
namespace {

constexpr int kListed = 20000;
constexpr int kDistinct = 8;
// 20 000 listed files of 16 MiB each: 320 GiB to read, about 80 s here
// (measured: 1 000 files of 4 MiB a second), far more than the few seconds
// a test takes, so the count is still running whenever the test stops it.
constexpr std::size_t kFileBytes = 16u << 20;

class LongCount : public AppFixture {
  protected:
    void SetUp() override {
        AppFixture::SetUp();
        std::string line = "int x;  // counted\r\n\r\n";
        std::string text;
        text.reserve(kFileBytes + line.size());
        while (text.size() < kFileBytes) text += line;
        std::string dsp;
        for (int i = 0; i < kDistinct; ++i) {
            // Names whose second bytes are 0x5C.
            ASSERT_TRUE(dir_.Write("src\\表能ソ" + std::to_string(i) + ".c", text));
        }
        for (int i = 0; i < kListed; ++i) {
            dsp += "SOURCE=.\\src\\表能ソ" + std::to_string(i % kDistinct) + ".c\r\n";
        }
        ASSERT_TRUE(dir_.Write("big.dsp", dsp));
        SetItemText(main_, IDC_NAME, dir_.Join("big.dsp"));
    }

    // Starts the count and waits until the title shows files looked at.
    bool StartAndWaitForProgress() {
        Press(main_, IDC_START);
        return WaitUntil([&] {
            unsigned done = 0;
            return ReadProgress(&done) == kListed && done > 0;
        });
    }

    // The files listed as the title shows them ("ラインメジャー - 計測中 D / L"),
    // the files done in *done; -1 when the title shows no progress.
    int ReadProgress(unsigned* done) {
        const std::string prefix = "ラインメジャー - 計測中 ";
        std::string title = Text(main_);
        if (title.compare(0, prefix.size(), prefix) != 0) return -1;
        const char* p = title.c_str() + prefix.size();
        char* end = nullptr;
        unsigned long d = std::strtoul(p, &end, 10);
        if (end == p || std::strncmp(end, " / ", 3) != 0) return -1;
        p = end + 3;
        unsigned long listed = std::strtoul(p, &end, 10);
        if (end == p || *end != '\0') return -1;
        *done = static_cast<unsigned>(d);
        return static_cast<int>(listed);
    }

    // The window takes a message within 100 ms.
    bool Answers() {
        DWORD_PTR result = 0;
        return SendMessageTimeoutA(main_, WM_NULL, 0, 0, SMTO_NORMAL, 100, &result) != 0;
    }

    // Waits for 「計測を中止しました。」 and dismisses it.
    void ExpectCancelledMessage() {
        std::string text;
        HWND box = WaitForMessage(&text);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(text, "計測を中止しました。");
        EXPECT_EQ(Text(box), "ラインメジャー");
        EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }

    TempDir dir_;
};

TEST_F(LongCount, AnswersShowsProgressAndStopsOnEscape) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    const int inputs[] = {IDC_NAME,
                          IDC_BROWSE,
                          IDC_START,
                          IDC_EXCLUDE_COMMENTS,
                          IDC_EXCLUDE_RESOURCE,
                          IDC_EXCLUDE_HEADER,
                          IDC_EXCLUDE_DEF,
                          IDC_EXCLUDE_BLANK,
                          IDC_ABOUT};
    for (int id : inputs) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main_, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, IDCANCEL)));
    GUITHREADINFO during = {};
    during.cbSize = sizeof during;
    ASSERT_TRUE(GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &during));
    EXPECT_EQ(during.hwndFocus, GetDlgItem(main_, IDCANCEL));

    unsigned first = 0;
    ASSERT_EQ(ReadProgress(&first), kListed);
    for (int probe = 0; probe < 10; ++probe) {
        EXPECT_TRUE(Answers()) << probe;
        Sleep(50);
    }
    // The title moves on as files are counted.
    EXPECT_TRUE(WaitUntil([&] {
        unsigned now = 0;
        return ReadProgress(&now) == kListed && now > first;
    })) << Text(main_);

    PostKey(GetDlgItem(main_, IDCANCEL), VK_ESCAPE);
    ExpectCancelledMessage();
    // Escape stopped the count only: the window stays, with its title and
    // its inputs back.
    EXPECT_TRUE(IsWindow(main_));
    EXPECT_EQ(Text(main_), "ラインメジャー");
    for (int id : inputs) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, id))) << id;
    // The focus, on 終了 while the count ran, is back on 計測開始.
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    EXPECT_TRUE(WaitUntil([&] {
        return GetGUIThreadInfo(GetWindowThreadProcessId(main_, nullptr), &gui) &&
               gui.hwndFocus == GetDlgItem(main_, IDC_START);
    }));

    // A second count runs as the first did.
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    PostKey(GetDlgItem(main_, IDCANCEL), VK_ESCAPE);
    ExpectCancelledMessage();
}

// 終了 and the close box stop the count, say so, and then end the program.
TEST_F(LongCount, QuitStopsTheCountThenEnds) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    Press(main_, IDCANCEL);
    ExpectCancelledMessage();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(main_); }));
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

TEST_F(LongCount, TheCloseBoxStopsTheCountThenEnds) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ExpectCancelledMessage();
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(main_); }));
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

}  // namespace
}  // namespace lm::test
