// A count long enough to watch: the window keeps answering, the title shows
// the progress, 中止 (by Enter, Space, a click or Escape) stops it, and 終了
// or the close box end the program at once.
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
        // The information icon: a stop the user asked for is no failure.
        EXPECT_EQ(MessageIcon(box), LoadIconA(nullptr, IDI_INFORMATION));
        EXPECT_FALSE(AnyWindow([](HWND w) { return Text(w) == "検索結果"; }));
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }));
    }

    TempDir dir_;
};

// What a count disables: everything but 終了 and 計測開始 (which reads 「中止」).
constexpr int kInputs[] = {
    IDC_NAME,           IDC_BROWSE,      IDC_EXCLUDE_COMMENTS, IDC_EXCLUDE_RESOURCE,
    IDC_EXCLUDE_HEADER, IDC_EXCLUDE_DEF, IDC_EXCLUDE_BLANK,    IDC_EXCLUDE_GENERATED,
    IDC_ABOUT};

HWND FocusOf(HWND window) {
    GUITHREADINFO gui = {};
    gui.cbSize = sizeof gui;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui)) return nullptr;
    return gui.hwndFocus;
}

TEST_F(LongCount, AnswersAndShowsProgressWithTheStopButtonFocused) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    for (int id : kInputs) EXPECT_FALSE(IsWindowEnabled(GetDlgItem(main_, id))) << id;
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, IDCANCEL)));
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, IDC_START)));
    EXPECT_EQ(ItemText(main_, IDC_START), "中止");
    EXPECT_EQ(FocusOf(main_), GetDlgItem(main_, IDC_START));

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
    PostKey(GetDlgItem(main_, IDC_START), VK_ESCAPE);
    ExpectCancelledMessage();
}

// Every way of stopping a count, one count after another in the same window:
// each stops the count only, and leaves the window as it was before it.
TEST_F(LongCount, EnterSpaceClickAndEscapeStopTheCountOnly) {
    const struct {
        const char* how;
        void (*stop)(HWND main);
    } ways[] = {
        {"Enter on 中止", [](HWND main) { PostKey(GetDlgItem(main, IDC_START), VK_RETURN); }},
        {"Space on 中止", [](HWND main) { PostKey(GetDlgItem(main, IDC_START), VK_SPACE); }},
        {"a click on 中止", [](HWND main) { Press(main, IDC_START); }},
        {"Escape", [](HWND main) { PostKey(GetDlgItem(main, IDC_START), VK_ESCAPE); }},
        {"Enter, twice",
         [](HWND main) {
             PostKey(GetDlgItem(main, IDC_START), VK_RETURN);
             PostKey(GetDlgItem(main, IDC_START), VK_RETURN);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
        ASSERT_EQ(FocusOf(main_), GetDlgItem(main_, IDC_START));
        way.stop(main_);
        ExpectCancelledMessage();
        // The program still runs, with its title, its button's own text and
        // its inputs back, and the focus in the name box.
        ASSERT_TRUE(IsWindow(main_));
        EXPECT_EQ(Text(main_), "ラインメジャー");
        EXPECT_EQ(ItemText(main_, IDC_START), "計測開始");
        for (int id : kInputs) EXPECT_TRUE(IsWindowEnabled(GetDlgItem(main_, id))) << id;
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(main_) == GetDlgItem(main_, IDC_NAME); }));
        EXPECT_FALSE(AnyWindow([&](HWND w) { return OwnerOf(w) == main_; }));
    }
}

// 終了 and the close box during a count end the program at once: no message.
void ExpectEndsWithoutAMessage(HWND main) {
    bool boxSeen = false;
    EXPECT_TRUE(WaitUntil(
        [&] {
            boxSeen = boxSeen || AnyWindow([&](HWND w) { return OwnerOf(w) == main; });
            return !IsWindow(main);
        },
        1000));
    EXPECT_FALSE(boxSeen);
}

TEST_F(LongCount, QuitDuringACountEndsAtOnce) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    Press(main_, IDCANCEL);
    ExpectEndsWithoutAMessage(main_);
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

TEST_F(LongCount, TheCloseBoxDuringACountEndsAtOnce) {
    ASSERT_TRUE(StartAndWaitForProgress()) << Text(main_);
    PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
    ExpectEndsWithoutAMessage(main_);
    app_.join();
    EXPECT_EQ(exitCode_, 1);
}

std::string ProgramBesideThisOne(const char* name) {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of("\\/") + 1) + name;
}

// The program itself: the process has ended within a second of 終了.
TEST_F(LongCount, TheProgramEndsWithinASecondOfQuit) {
    std::string exe = ProgramBesideThisOne("LineMeasure.exe");
    std::string commandLine = "\"" + exe + "\" \"" + dir_.Join("big.dsp") + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    HWND main = WaitForDialog("ラインメジャー", nullptr, process.dwProcessId);
    EXPECT_NE(main, nullptr);
    if (main != nullptr) {
        Press(main, IDC_START);
        EXPECT_TRUE(WaitUntil([&] {
            return Text(main).find("計測中 ") != std::string::npos &&
                   Text(main).find(" / " + std::to_string(kListed)) != std::string::npos;
        })) << Text(main);
        Press(main, IDCANCEL);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 1000), WAIT_OBJECT_0);
        EXPECT_FALSE(AnyWindow([&](HWND w) { return OwnerOf(w) == main; }, process.dwProcessId));
    }
    TerminateProcess(process.hProcess, 2);
    WaitForSingleObject(process.hProcess, kWaitMs);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
}  // namespace lm::test
