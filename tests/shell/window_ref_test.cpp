/*
 * Tests WindowRef against real Win32 windows: centring, releasing, finding a child's rectangle and
 * showing a message box. The tests make hidden popup windows, act on them through a WindowRef and
 * compare the outcome with what Windows itself reports. The message test needs a second thread,
 * because the box blocks the thread that shows it until someone dismisses it.
 */
#include "shell/window_ref.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

// A plain top-level window of a given size, for the helpers to act on.
HWND MakeWindow(int width, int height) {
    return CreateWindowExA(0, "STATIC", "title", WS_POPUP, 10, 10, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

TEST(WindowRef, CentresOnlyWhatFitsTheScreen) {
    RECT screen;
    GetClientRect(GetDesktopWindow(), &screen);
    const struct {
        LONG extra;  // width beyond the screen's
        int result;
    } cases[] = {{-200, 0}, {1, 0}, {2, 1}};
    for (const auto& c : cases) {
        HWND w = MakeWindow(screen.right + c.extra, 100);
        ASSERT_NE(w, nullptr);
        RECT before;
        GetWindowRect(w, &before);
        WindowRef ref(w);
        EXPECT_EQ(ref.CenterOn(), c.result) << c.extra;
        RECT after;
        GetWindowRect(w, &after);
        if (c.result == 0) {
            // Integer division truncates toward zero: a window 200 pixels narrower lands at 100,
            // and one a pixel wider at -1 / 2 = 0, so it still counts as fitting.
            EXPECT_EQ(after.left, (screen.right - (before.right - before.left)) / 2) << c.extra;
            EXPECT_EQ(after.top, (screen.bottom - 100) / 2);
        } else {
            EXPECT_EQ(after.left, before.left);
        }
        DestroyWindow(w);
    }
}

TEST(WindowRef, ReleasingLeavesTheWindow) {
    HWND w = MakeWindow(50, 50);
    { WindowRef ref(w); }
    EXPECT_TRUE(IsWindow(w));
    DestroyWindow(w);
}

TEST(WindowRef, ItemRectWritesOnlyTheOutputsGiven) {
    HWND parent = MakeWindow(200, 200);
    HWND child = CreateWindowExA(0, "STATIC", "", WS_CHILD, 5, 7, 30, 40, parent,
                                 reinterpret_cast<HMENU>(77), GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    WindowRef ref(parent);
    LONG top = -1;
    LONG bottom = -1;
    // Null marks an output the caller does not want. The popup at y 10 has no border, so the child
    // at 7 gives top 17 and bottom 57 on the screen.
    ref.ItemRect(77, nullptr, &top, nullptr, &bottom);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(top, r.top);
    EXPECT_EQ(bottom, r.bottom);
    EXPECT_EQ(bottom - top, 40);
    DestroyWindow(parent);
}

}  // namespace
}  // namespace lm

#include <atomic>
#include <string>
#include <thread>

#include "tests/common/heap_faults.h"
#include "tests/shell/gui_driver.h"

namespace lm {
namespace {

// Shows a message box owned by a window titled `title` and returns the
// caption it had, read (and dismissed) from a second thread.
std::string CaptionOfMessage(const char* title, bool failAllocations) {
    HWND owner = CreateWindowExA(0, "STATIC", title, WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    // Stays when the reader finds no box, which tells a missing box from an empty caption.
    std::string caption = "<none>";
    std::thread reader([&] {
        HWND box = test::WaitForWindow(
            [&](HWND w) { return test::ClassOf(w) == "#32770" && test::OwnerOf(w) == owner; });
        if (box == nullptr) return;
        caption = test::Text(box);
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    {
        WindowRef ref(owner);
        if (failAllocations) {
            test::AllocationFaults faults(0);
            ref.ShowMessage("text", MB_OK);
        } else {
            ref.ShowMessage("text", MB_OK);
        }
    }
    // The reader writes caption, so it must have ended before the value is returned.
    reader.join();
    DestroyWindow(owner);
    return caption;
}

TEST(WindowRef, MessagesTakeTheOwnersTitleAsCaption) {
    EXPECT_EQ(CaptionOfMessage("ラインメジャー", false), "ラインメジャー");
    // MessageBox shows its default title, Error, for a null caption, so an empty title has to
    // arrive as an empty string.
    EXPECT_EQ(CaptionOfMessage("", false), "");
    // Without memory for the caption the box still shows, with none.
    EXPECT_EQ(CaptionOfMessage("ラインメジャー", true), "");
}

}  // namespace
}  // namespace lm
