// Texts of the string table.
#pragma once

#include <windows.h>

#include <string>

namespace lm {

// The string-table text of id (system code page); empty for an id without one.
std::string ResourceText(HINSTANCE instance, UINT id);

}  // namespace lm
