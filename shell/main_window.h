// The main window, the about box and the count command behind them.
#pragma once

#include <windows.h>

namespace lm {

extern const char kAppTitle[];
extern const char kAboutVersion[];

// The entry point's work: runs the main window; the exit code, always 1.
int RunApplication(HINSTANCE instance);

INT_PTR CALLBACK MainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

int InitMainWindow(HWND window);
// 0 when the inputs were read; 1 when the name is empty or too long (its
// message has been shown).
int ReadInputs();
// 0 after a report was shown; 1 when the count did not take place or failed.
int CountCommand();

}  // namespace lm
