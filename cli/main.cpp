// linemeasure-cli: the count of the windows' count command, for scripts and
// for Linux. It prints the text that the results window would show, or one
// JSON object.
#include <cstdio>
#include <string>

#include "cli/console.h"
#include "cli/json.h"
#include "cli/options.h"
#include "engine/count_job.h"
#include "engine/kinds.h"
#include "engine/report.h"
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

std::string Json(const char* path, const char* kindName, const FileKind& kind,
                 const CountJob& job) {
    char name[kPathBufferSize];
    FileNameOf(name, path);
    std::string out = "{\"file\":" + JsonString(SystemTextToUtf8(name));
    out += ",\"kind\":" + JsonString(SystemTextToUtf8(kindName));
    out += ",\"kind_code\":" + Number(kind.Code());
    out += ",\"scan_flags\":" + Number(job.GetScanFlags());
    out += ",\"files\":" + Number(job.FileCount());
    out += ",\"bytes\":" + Number(job.TotalBytes());
    out += ",\"lines\":" + Number(job.TotalLines());
    out += ",\"missing\":[";
    // The missing list is "\r\n" p1 "\r\n" p2 ... "\r\n".
    const char* missing = job.MissingText();
    bool first = true;
    for (const char* p = missing[0] != '\0' ? missing + 2 : missing; *p != '\0';) {
        const char* end = p;
        while (*end != '\0' && !(end[0] == '\r' && end[1] == '\n')) ++end;
        if (!first) out += ',';
        out += JsonString(SystemTextToUtf8(std::string(p, end)));
        first = false;
        p = *end != '\0' ? end + 2 : end;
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

    CountJob job;
    FileKind kind;
    job.SetScanFlags(options.flags);
    const char* kindName = kind.ClassifyFile(path);
    if (job.RunCount(path, kind.Code()) != 0) {
        Write(stderr, std::string(kCountFailed) + kLineEnd);
        return 1;
    }
    if (options.json) {
        Write(stdout, Json(path, kindName, kind, job));
        return 0;
    }
    char report[kReportBufferSize];
    FormatReport(report, sizeof report, path, kindName, job);
    OwnedText shown;
    if (ComposeShownText(shown, report, job.MissingText()) != 0) {
        Write(stderr, std::string(kCountFailed) + kLineEnd);
        return 1;
    }
    Write(stdout, WithLineEnds(shown.Text()));
    return 0;
}

}  // namespace
}  // namespace lm::cli

int main(int argc, char** argv) {
    return lm::cli::Run(argc, argv);
}
