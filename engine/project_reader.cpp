#include "engine/project_reader.h"

#include <cstring>

#include "engine/grammars.h"
#include "engine/kinds.h"
#include "engine/project_text.h"
#include "support/path.h"
#include "support/text.h"

namespace lm {
namespace {

bool IsAbsolute(const char* path) {
    char c = AsciiUpper(path[0]);
    return IsSeparator(path[0]) || (c >= 'A' && c <= 'Z' && path[1] == ':');
}

struct AppendContext {
    CountJob* job;
    const char* projectDir;  // null: values are stored as written
};

// The frame's append step. A relative value of a project in another
// directory is joined to that directory; a joined path too long for a node
// is listed as missing at once.
int AppendValue(void* context, const char* value) {
    auto* c = static_cast<AppendContext*>(context);
    const char* path = value;
    char joined[kPathBufferSize + kMaxValueLength + 2];
    if (c->projectDir != nullptr && value[0] != '\0' && !IsAbsolute(value)) {
        std::size_t n = TextLength(c->projectDir);
        std::memcpy(joined, c->projectDir, n);
        if (n > 0 && !IsSeparator(joined[n - 1])) joined[n++] = '\\';
        CopyText(joined + n, value);
        if (TextLength(joined) > kMaxPathLength) {
            c->job->AddMissingFile(joined);
            return 0;
        }
        path = joined;
    }
    if (c->job->AppendFile(path) != 0) {
        c->job->FreeFiles();
        return 2;
    }
    return 0;
}

}  // namespace

int ReadProjectText(CountJob& job, const char* text, std::size_t size, std::uint16_t format,
                    const char* projectDir) {
    AppendContext context = {&job, projectDir};
    ValueSink sink = {AppendValue, &context};
    switch (format) {
        case kFormatDsp:
            return ScanDsp(text, size, sink);
        case kFormatVbp:
            return ScanVbp(text, size, sink);
        case kFormatVcproj:
            return ScanVcproj(text, size, sink);
        default:
            return 1;
    }
}

int ReadProject(CountJob& job, const char* path, std::uint16_t format) {
    HeapBuffer text;
    std::size_t size = 0;
    if (int r = LoadProjectText(path, text, &size); r != 0) return r;
    return ReadProjectText(job, text.Data(), size, format, nullptr);
}

int ReadProjectFiles(CountJob& job, const char* path, std::uint16_t format) {
    if (format == kFormatDsw) return ReadWorkspace(job, path);
    return ReadProject(job, path, format);
}

}  // namespace lm
