#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "cli/console.h"

namespace lm::cli {

const char kLineEnd[] = "\r\n";

void UseBinaryConsole() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

// A console handle has a mode; a file or a pipe has none.
bool ErrorIsTerminal() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

bool OutputIsTerminal() {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

}  // namespace lm::cli
