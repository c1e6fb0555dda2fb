// linemeasure-cli: the count of the windows' count command, for scripts and
// for Linux. It prints the text that the results window would show (and,
// with --by-file, a table of every file), one JSON object, CSV or TSV.
// Outcomes become exit statuses here and nowhere else: 0 when the output is
// written, 1 when the count or the write failed, 2 for a usage error or a
// bad name.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/console.h"
#include "cli/options.h"
#include "cli/progress.h"
#include "engine/count.h"
#include "engine/diff/diff_count.h"
#include "engine/kinds.h"
#include "engine/report/failure_reason.h"
#include "engine/report/formatters.h"
#include "engine/report/formatters_diff.h"
#include "linemeasure_version.h"
#include "support/path.h"
#include "support/threads.h"

namespace lm::cli {
namespace {

constexpr char kVersion[] = LM_VERSION_TEXT;
constexpr char kBadName[] = "ファイル名が不正です。";
constexpr char kCountFailed[] = "カウントに失敗しました。";
constexpr char kWriteFailed[] = "標準出力に書き込めませんでした。";

// True when every byte reached the stream and the stream took it.
bool Write(std::FILE* stream, const std::string& text) {
    bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return (std::fflush(stream) == 0) && written && std::ferror(stream) == 0;
}

// The text with every "\r\n" written as the platform's line end.
std::string WithLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Line by line: a report of long names is copied in whole stretches.
    std::size_t at = 0;
    for (;;) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) break;
        out.append(text, at, end - at).append(kLineEnd);
        at = end + 2;
    }
    out.append(text, at, std::string::npos);
    return out;
}

int ExitStatusOf(CountOutcome outcome) {
    switch (outcome) {
        case CountOutcome::kOk:
            return 0;
        case CountOutcome::kEmptyName:
        case CountOutcome::kNameTooLong:
            return 2;
        default:
            return 1;
    }
}

// Standard output for a TextOut, chunk by chunk as the output is made:
// as it is, or with each "\r\n" as the platform's line end (a chunk never
// cuts one).
bool WriteRaw(void*, const char* data, std::size_t size) {
    return std::fwrite(data, 1, size, stdout) == size;
}

// The runs between line ends written as they are, each "\r\n" as kLineEnd:
// no copy of the chunk, which may hold a name of hundreds of megabytes.
bool WriteChunkWithLineEnds(void*, const char* data, std::size_t size) {
    if (std::string_view(kLineEnd) == "\r\n") return WriteRaw(nullptr, data, size);
    const char* end = data + size;
    for (const char* at = data; at < end;) {
        const void* found = std::memchr(at, '\r', static_cast<std::size_t>(end - at));
        const char* cr = found != nullptr ? static_cast<const char*>(found) : end;
        bool lineEnd = cr + 1 < end && cr[1] == '\n';
        const char* runEnd = lineEnd || cr == end ? cr : cr + 1;
        if (!WriteRaw(nullptr, at, static_cast<std::size_t>(runEnd - at))) return false;
        if (lineEnd && !WriteRaw(nullptr, kLineEnd, std::strlen(kLineEnd))) return false;
        at = lineEnd ? cr + 2 : runEnd;
    }
    return true;
}

// Writes the output the options ask for as it is made, row by row, the
// rows of the per-file outputs made on as many threads as the count had;
// JSON, CSV and TSV keep their own line ends. 0, or 1 after saying that
// standard output took not all of it.
int WriteOutput(const Options& options, const CountResult& result) {
    // Into a file or a pipe, in writes of a MiB: the C library's own buffer
    // of a page would cost two calls a chunk (and a buffer of its own it
    // does not take). Nothing is written before; the buffer outlives the
    // stream's last write, at exit.
    static char buffer[std::size_t{1} << 20];
    if (!OutputIsTerminal()) (void)std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    TextOut out(WriteRaw, nullptr);
    out.UseThreads(options.jobs != 0 ? options.jobs : std::min(ProcessorCount(), kMaxCountThreads));
    Wording wording = options.japanese ? Wording::kJapanese : Wording::kEnglish;
    bool written = true;
    switch (options.output) {
        case Output::kJson:
            WriteJson(result, options.byFile, out);
            break;
        case Output::kCsv:
            WriteCsv(result, wording, out);
            break;
        case Output::kTsv:
            WriteTsv(result, wording, out);
            break;
        case Output::kReport: {
            // A terminal would act on a name's control characters (ESC [ 2 J).
            NameForm names = OutputIsTerminal() ? NameForm::kTerminal : NameForm::kStored;
            // The report's line ends become the platform's as it is written
            // (those inside a listed name too); the table is made with them.
            TextOut report(WriteChunkWithLineEnds, nullptr);
            WriteShownText(result, names, report);
            if (options.byFile) report.Text() += "\r\n";
            written = report.Finish();
            if (options.byFile && written) {
                out.UseLineEnd(kLineEnd);
                WriteByFile(result, names, out);
            }
            break;
        }
    }
    written = out.Finish() && written;
    written = std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0;
    if (written) return 0;
    Write(stderr, std::string(kWriteFailed) + kLineEnd);
    return 1;
}

int WriteOrFail(const std::string& text) {
    if (Write(stdout, text)) return 0;
    Write(stderr, std::string(kWriteFailed) + kLineEnd);
    return 1;
}

// The failure of a count (or of listing a diff's side) on standard error.
int Fail(CountOutcome outcome, const std::string& name, const CountResult& result) {
    bool badName = outcome == CountOutcome::kEmptyName || outcome == CountOutcome::kNameTooLong;
    Write(stderr, std::string(badName ? kBadName : kCountFailed) + kLineEnd +
                      FailureReason(outcome, name, result) + kLineEnd);
    return ExitStatusOf(outcome);
}

std::string DiffOutputText(const Options& options, const DiffResult& result) {
    switch (options.output) {
        case Output::kJson:
            return FormatDiffJson(result, options.byFile);
        case Output::kCsv:
            return FormatDiffCsv(result, options.japanese ? Wording::kJapanese : Wording::kEnglish);
        case Output::kTsv:
            return FormatDiffTsv(result, options.japanese ? Wording::kJapanese : Wording::kEnglish);
        case Output::kReport:
            break;
    }
    std::string text = FormatDiffShownText(result);
    if (options.byFile) text += "\r\n" + FormatDiffByFile(result);
    return WithLineEnds(text);
}

int RunDiffCount(const Options& options) {
    DiffRequest request;
    request.oldPath = options.oldFile.c_str();
    request.newPath = options.file.c_str();
    request.flags = options.flags;
    request.ignoreBlanks = options.ignoreBlanks;
    request.allDirs = options.allDirs;
    request.threads = options.jobs;
    DiffResult result;
    CountProgress progress;
    CountOutcome outcome;
    {
        ClockPacer pacer;
        std::unique_ptr<ProgressLine> line;
        if (options.output == Output::kReport && ErrorIsTerminal())
            line = std::make_unique<ProgressLine>(progress, pacer, ProgramProgressTiming(),
                                                  WriteToStandardError);
        outcome = RunDiff(request, result, &progress);
    }
    if (outcome != CountOutcome::kOk)
        return result.failedSide == DiffSide::kOld ? Fail(outcome, options.oldFile, result.oldSide)
                                                   : Fail(outcome, options.file, result.newSide);
    return WriteOrFail(DiffOutputText(options, result));
}

int Run(int argc, char** argv) {
    UseBinaryConsole();
    Options options;
    if (ParseOptions(argc, argv, &options) != ParseOutcome::kOk) {
        Write(stderr, WithLineEnds(UsageText()));
        return 2;
    }
    if (options.help) return WriteOrFail(WithLineEnds(UsageText()));
    if (options.version) return WriteOrFail(std::string("linemeasure-cli ") + kVersion + kLineEnd);

    if (options.diff) return RunDiffCount(options);

    CountRequest request;
    request.allDirs = options.allDirs;
    request.path = options.file.c_str();
    request.flags = options.flags;
    request.threads = options.jobs;
    request.configuration = options.configuration.c_str();
    request.split = options.byFile || options.output != Output::kReport;
    CountResult result;
    CountProgress progress;
    CountOutcome outcome;
    {
        // Not over machine-readable output, nor into a file or a pipe.
        ClockPacer pacer;
        std::unique_ptr<ProgressLine> line;
        if (options.output == Output::kReport && ErrorIsTerminal())
            line = std::make_unique<ProgressLine>(progress, pacer, ProgramProgressTiming(),
                                                  WriteToStandardError);
        outcome = RunCount(request, result, &progress);
    }
    if (outcome != CountOutcome::kOk) return Fail(outcome, options.file, result);
    return WriteOutput(options, result);
}

}  // namespace
}  // namespace lm::cli

int main(int argc, char** argv) {
    return lm::cli::Run(argc, argv);
}
