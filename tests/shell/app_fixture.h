// The program's main window running on its own thread, as the entry point
// runs it, for a test on the GoogleTest thread to drive.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>
#include <thread>

#include "resources/resource_ids.h"
#include "tests/shell/gui_driver.h"

namespace lm::test {

class AppFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Presses the start button and waits for the results window (null when
    // none opened).
    HWND CountAndWaitForResults();
    // A message box of the main window; its text in *text. Null when none.
    HWND WaitForMessage(std::string* text);
    // Presses a copy button ("結果をコピー" unless told) until the clipboard
    // holds expected. Another program (Wine's own clipboard bridge among
    // them) may hold the clipboard for a moment, and then a copy gives up
    // silently, as it should.
    bool CopyUntilClipboardHolds(HWND results, const std::string& expected, int button = IDC_COPY);
    // Closes the results window and waits until it is gone.
    void CloseResults(HWND results);

    HWND main_ = nullptr;
    int exitCode_ = -1;
    std::thread app_;
};

}  // namespace lm::test
