// What the program keeps for its whole run: the instance, the main window,
// the icon, the open-file dialog, the inputs of the count being started and
// the string-table text last loaded. One thread uses it.
#pragma once

#include <windows.h>

#include "engine/scan_flags.h"
#include "shell/file_chooser.h"
#include "support/path.h"

namespace lm {

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HICON icon = nullptr;
    FileChooser chooser;
    char path[kPathBufferSize] = {};
    ScanFlags flags = 0;
    char resourceText[256] = {};
};

AppState& App();

// The string-table text of id, in the process's text buffer (overwritten by
// the next call); the empty text for an id without one.
const char* LoadResourceText(UINT id);

}  // namespace lm
