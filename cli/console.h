// The console, as each platform has it.
#pragma once

#include <string>

namespace lm::cli {

// Standard output and error take bytes as they are (no newline translation).
void UseBinaryConsole();

// True when standard error is a terminal (a console window on Windows),
// not a file or a pipe.
bool ErrorIsTerminal();

// True when standard output is a terminal: the names that projects hold are
// then shown with their control characters escaped.
bool OutputIsTerminal();

// The platform's line end: "\n" on POSIX, "\r\n" on Windows.
extern const char kLineEnd[];

}  // namespace lm::cli
