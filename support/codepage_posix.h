// POSIX-only: forward stepping, for turning "\" into "/" at character
// boundaries before a path reaches the system.
#pragma once

namespace lm {

const char* NextCharPosix(const char* p);

}  // namespace lm
