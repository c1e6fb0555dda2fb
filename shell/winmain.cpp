#include <windows.h>

#include "shell/main_window.h"

// commandLine: what follows the program's name, as "open with" passes it.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return lm::RunApplication(instance, commandLine);
}
