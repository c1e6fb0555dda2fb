// The main window, the about box and the count command behind them.
#pragma once

#include <windows.h>

namespace lm {

extern const char kAppTitle[];
extern const char kAboutVersion[];

// The entry point's work: runs the main window until it is closed; the exit
// code, always 1. commandLine is what follows the program's name (null for
// none): a file name for the name box, as "open with" and a drop on the
// program's icon pass it.
int RunApplication(HINSTANCE instance, const char* commandLine = nullptr);

}  // namespace lm
