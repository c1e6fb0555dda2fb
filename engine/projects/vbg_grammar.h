// A Visual Basic 6 project group (.vbg), in the system code page:
//   VBGROUP 5.0
//   StartupProject=app\app.vbp
//   Project=lib\lib.vbp
#pragma once

#include <cstddef>

#include "engine/projects/text_sink.h"

namespace lm {

// The path of every Project= and StartupProject= line (keys whole, ASCII
// case ignored; LF or CR LF), in the order of the text; an empty path is
// passed over. Reads text[0, size) only.
GrammarOutcome ScanVbg(const char* text, std::size_t size, const TextSink& sink);

}  // namespace lm
