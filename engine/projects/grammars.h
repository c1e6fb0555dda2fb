// The project grammars: byte scans over a project text that find the paths
// it names. None is a parser; each looks for a few fixed byte sequences. A
// text is `size` bytes followed by a NUL, and no scan reads past the NUL.
#pragma once

#include <cstddef>

#include "engine/projects/grammar_outcome.h"

namespace lm {

// Receives every value in the order of the text, whole, however long. The
// first answer other than kOk stops the scan, and the scan returns it.
struct ValueSink {
    GrammarOutcome (*yield)(void* context, const char* value);
    void* context;

    GrammarOutcome Yield(const char* value) const { return yield(context, value); }
};

// Visual C++ 6 project (.dsp): the value of every "SOURCE=".
GrammarOutcome ScanDsp(const char* text, std::size_t size, const ValueSink& sink);

// Visual C++ 6 workspace (.dsw): the path of every project entry.
GrammarOutcome ScanWorkspace(const char* text, std::size_t size, const ValueSink& sink);

// Visual Basic project (.vbp): the files of the Form, Module and Class lines.
GrammarOutcome ScanVbp(const char* text, std::size_t size, const ValueSink& sink);

// Visual C++ .NET project (.vcproj): the RelativePath of every File element.
GrammarOutcome ScanVcproj(const char* text, std::size_t size, const ValueSink& sink);

}  // namespace lm
