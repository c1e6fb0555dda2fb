// The XML solution of Visual Studio 2022 (.slnx):
//   <Solution>
//     <Folder Name="/Solution Items/">
//       <File Path="README.md" />
//       <Project Path="lib\lib.vcxproj" />
//     </Folder>
//     <Project Path="app\app.vcxproj" />
//   </Solution>
#pragma once

#include <cstddef>

#include "engine/projects/text_sink.h"

namespace lm {

struct SlnxSink {
    TextSink project;  // the Path of every <Project>, at any depth
    TextSink file;     // the Path of every <File> (solution items); yield may be null
};

// Values are decoded and not empty. Reads text[0, size) only; the text is
// UTF-8 (see project_encoding.h).
GrammarOutcome ScanSlnx(const char* text, std::size_t size, const SlnxSink& sink);

}  // namespace lm
