// The Visual C++ .NET project grammar (.vcproj, see engine/vcproj_grammar.cpp)
// over a text that project_encoding.h has decoded to UTF-8: references to
// any XML character are decoded, and values are not cut.
#pragma once

#include <cstddef>

#include "engine/projects/text_sink.h"

namespace lm {

// The RelativePath of every File element; empty values are passed over.
GrammarOutcome ScanVcprojUtf8(const char* text, std::size_t size, const TextSink& sink);

}  // namespace lm
