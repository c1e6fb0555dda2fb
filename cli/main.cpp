// linemeasure-cli: the count of the windows' count command, for scripts and
// for Linux. It prints the text that the results window would show, or one
// JSON object.
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/json.h"
#include "cli/options.h"
#include "engine/count.h"
#include "engine/formatters.h"
#include "linemeasure_version.h"
#include "support/path.h"
#include "support/text.h"

namespace lm::cli {
namespace {

constexpr char kVersion[] = LM_VERSION_TEXT;
constexpr char kBadName[] = "ファイル名が不正です。";
constexpr char kCountFailed[] = "カウントに失敗しました。";

void Write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// The text with every "\r\n" written as the platform's line end.
std::string WithLineEnds(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '\r' && p[1] == '\n') {
            out += kLineEnd;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string Number(long long value) {
    return std::to_string(value);
}

std::string Json(const CountResult& result) {
    std::string out = "{\"file\":" + JsonString(SystemTextToUtf8(result.chosenName));
    out += ",\"kind\":" + JsonString(SystemTextToUtf8(result.kindName));
    out += ",\"kind_code\":" + Number(result.kind);
    out += ",\"scan_flags\":" + Number(result.flags);
    out += ",\"files\":" + Number(result.fileCount);
    out += ",\"bytes\":" + Number(result.totalBytes);
    out += ",\"lines\":" + Number(result.totalLines);
    out += ",\"missing\":[";
    bool first = true;
    for (const std::string& path : result.missing) {
        if (!first) out += ',';
        out += JsonString(SystemTextToUtf8(path));
        first = false;
    }
    out += "]}\n";
    return out;
}

int Run(int argc, char** argv) {
    UseBinaryConsole();
    Options options;
    if (ParseOptions(argc, argv, &options) != 0) {
        Write(stderr, WithLineEnds(kUsage));
        return 2;
    }
    if (options.help) {
        Write(stdout, WithLineEnds(kUsage));
        return 0;
    }
    if (options.version) {
        Write(stdout, std::string("linemeasure-cli ") + kVersion + kLineEnd);
        return 0;
    }
    const char* path = options.file;
    if (path[0] == '\0' || TextLength(path) > kMaxPathLength) {
        Write(stderr, std::string(kBadName) + kLineEnd);
        return 2;
    }

    CountRequest request;
    request.path = path;
    request.flags = options.flags;
    CountResult result;
    if (RunCount(request, result) != CountOutcome::kOk) {
        Write(stderr, std::string(kCountFailed) + kLineEnd);
        return 1;
    }
    if (options.json) {
        Write(stdout, Json(result));
        return 0;
    }
    Write(stdout, WithLineEnds(FormatShownText(result).c_str()));
    return 0;
}

}  // namespace
}  // namespace lm::cli

int main(int argc, char** argv) {
    return lm::cli::Run(argc, argv);
}
