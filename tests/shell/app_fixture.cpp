/*
 * Runs the application on its own thread while the test's thread drives it. SetUp waits for the
 * main window; the helpers post presses and poll for their effects. TearDown closes the dialogs
 * before joining, since the join lasts until the application returns.
 */
#include "tests/shell/app_fixture.h"

#include "resources/resource_ids.h"
#include "shell/main_window.h"

namespace lm::test {

void AppFixture::SetUp() {
    // The application's thread writes exitCode_, so a test reads it only after joining app_.
    app_ = std::thread([this] { exitCode_ = RunApplication(GetModuleHandleA(nullptr)); });
    main_ = WaitForDialog(kAppTitle, nullptr);
    ASSERT_NE(main_, nullptr) << "the main window did not open (is there a display?)";
}

void AppFixture::TearDown() {
    CloseAllDialogs();
    if (app_.joinable()) app_.join();
}

HWND AppFixture::CountAndWaitForResults() {
    Press(main_, IDC_START);
    return WaitForDialog("検索結果", main_);
}

HWND AppFixture::WaitForMessage(std::string* text) {
    HWND box = WaitForWindow([&](HWND w) {
        // Requiring control 0xFFFF, a message box's text, passes over dialogs owned by main_ that
        // lack it.
        return ClassOf(w) == "#32770" && OwnerOf(w) == main_ && GetDlgItem(w, 0xFFFF) != nullptr;
    });
    if (box != nullptr) *text = ItemText(box, 0xFFFF);
    return box;
}

bool AppFixture::CopyUntilClipboardHolds(HWND results, const std::string& expected, int button) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        Press(results, button);
        if (WaitUntil([&] { return ClipboardText() == expected; }, 1500)) return true;
    }
    return false;
}

void AppFixture::CloseResults(HWND results) {
    Press(results, IDCANCEL);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(results); }));
}

}  // namespace lm::test
