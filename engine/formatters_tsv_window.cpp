// A stand-in for FormatTsv until formatters_csv.cpp lands, so that the
// results window links; the shell library builds it (shell/CMakeLists.txt).
#include <string>

#include "engine/formatters.h"

namespace lm {

namespace {

// Appends one row ending in "\r\n". The five numbers must come in the order of FormatTsv's header,
// as nothing else ties a value to its column.
void AppendRow(std::string& out, const std::string& name, const char* status, std::uint64_t bytes,
               std::uint64_t lines, std::uint64_t code, std::uint64_t comment,
               std::uint64_t blank) {
    out += name;
    out += '\t';
    out += status;
    for (std::uint64_t value : {bytes, lines, code, comment, blank}) {
        out += '\t';
        out += std::to_string(value);
    }
    out += "\r\n";
}

}  // namespace

std::string FormatTsv(const CountResult& result) {
    std::string out = "file\tstatus\tbytes\tlines\tcode\tcomment\tblank\r\n";
    std::uint64_t bytes = 0;
    for (const FileEntry& f : result.files) {
        bool counted = f.status == FileStatus::kCounted;
        // A file with any other status keeps its row, with zero in all five number columns.
        std::uint64_t lines = counted ? f.lines : 0;
        std::uint64_t comment = counted ? f.comment : 0;
        std::uint64_t blank = counted ? f.blank : 0;
        // Code is the remainder: 10 lines with 3 comment and 2 blank give 5. The values are
        // unsigned, so comment plus blank must not exceed lines.
        AppendRow(out, std::string(f.path, f.length), FileStatusName(f.status),
                  counted ? f.bytes : 0, lines, lines - comment - blank, comment, blank);
        if (counted) bytes += f.bytes;
    }
    // Only bytes are summed here; the empty status still takes its column.
    AppendRow(out, "total", "", bytes, result.lines, result.lines - result.comment - result.blank,
              result.comment, result.blank);
    return out;
}

}  // namespace lm
