// Character stepping in the system's ANSI code page, where a character is one
// or two bytes and a second byte may look like "\" or a letter.
#pragma once

namespace lm {

// The start of the character before `current`, never before `start`
// (CharPrevA's contract).
const char* PrevChar(const char* start, const char* current);

// Makes `codePage` the ANSI code page for this process where the platform
// lets a program choose (the POSIX build, which emulates one); on Windows the
// system decides. Returns 0 when the code page in force is `codePage`.
int UseAnsiCodePage(unsigned codePage);

}  // namespace lm
