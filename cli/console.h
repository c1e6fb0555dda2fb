// The console, as each platform has it.
#pragma once

#include <string>

namespace lm::cli {

// Standard output and error take bytes as they are (no newline translation).
void UseBinaryConsole();

// The platform's line end: "\n" on POSIX, "\r\n" on Windows.
extern const char kLineEnd[];

// Text in the system's code page as UTF-8 (the identity on POSIX, whose
// texts are UTF-8 already).
std::string SystemTextToUtf8(const std::string& text);

}  // namespace lm::cli
