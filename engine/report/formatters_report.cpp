/*
 * Builds the plain-text report of a count, in Japanese and with CRLF line ends: a block of
 * figures, then up to three lists of names for missing files, build outputs and projects that are
 * not counted. WriteShownText puts the whole text together and leaves out the heading of an empty
 * list, while FormatMissing and its two siblings return a single list without a heading. A list
 * puts a line end before each name and one more after the last, so the first name stands a blank
 * line below its heading. NameForm decides whether names pass through ControlsShown or go out as
 * stored.
 */
#include "engine/report/failure_reason.h"
#include "engine/report/formatters.h"
#include "engine/report/terminal_text.h"

namespace lm {

const char kMissingHeading[] =
    "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n";
const char kBuildOutputHeading[] =
    "\r\n\r\n以下のファイルはビルドで生成されるため計測していません。\r\n";
const char kNotCountedHeading[] = "\r\n\r\n以下のプロジェクトは計測の対象外です。\r\n";

namespace {

// Upper-case digits without leading zeros. The first loop stops at shift 0 even if that digit is
// zero, so 0 prints as "0" and not as nothing; 0x1A0 skips down to shift 8 and prints "1A0".
void AppendHex(std::string& out, std::uint32_t value) {
    int shift = 28;
    while (shift > 0 && ((value >> shift) & 0xF) == 0) shift -= 4;
    for (; shift >= 0; shift -= 4) out += "0123456789ABCDEF"[(value >> shift) & 0xF];
}

}  // namespace

std::string FormatReport(const ReportFigures& f) {
    std::string out = "プロジェクトファイル 「";
    out += f.fileName;
    out += "」 結果\r\n\r\nファイルタイプ\t\t: ";
    out += f.kindName;
    out += "\r\nスキャンフラグ\t\t: 0x";
    AppendHex(out, f.scanFlags);
    out += "\r\n\r\nファイル数\t\t: ";
    out += std::to_string(f.fileCount);
    out += "\r\n総ファイルサイズ\t: ";
    out += std::to_string(f.totalBytes);
    out += " バイト\r\n総行数\t\t\t: ";
    out += std::to_string(f.totalLines);
    out += " 行\r\n";
    return out;
}

std::string FormatReport(const CountResult& r) {
    // The figures only borrow the characters of the two names, which r keeps alive for the length
    // of the call.
    ReportFigures figures = {r.chosenName.c_str(), r.kindName.c_str(), r.flags,
                             r.fileCount,          r.totalBytes,       r.totalLines};
    return FormatReport(figures);
}

namespace {

std::string Shown(const std::string& name, NameForm names) {
    return names == NameForm::kTerminal ? ControlsShown(name) : name;
}

// Appends a name, after a line end, and hands the line on: a name of
// hundreds of megabytes is appended in place and in one step.
void AppendName(TextOut& to, const std::string& name, NameForm names) {
    std::string& out = to.Text();
    if (names == NameForm::kTerminal) {
        out.append("\r\n").append(ControlsShown(name));
        return;
    }
    // Room for the line end and a reason after it: no doubling of the
    // buffer for the few bytes after a long name.
    if (name.size() > TextOut::kChunkBytes) out.reserve(out.size() + name.size() + 256);
    out.append("\r\n").append(name);
}

// Each missing entry, a project that is no XML document with the reason
// after its name; each ends a line but the last.
void WriteMissing(const CountResult& result, NameForm names, TextOut& to) {
    // Walks missingNotXml beside the missing list in one pass. Its pairs start with an index into
    // missing and must be sorted by it, since why never steps back. With the names a, b, c and one
    // pair for index 1, only b gets ": " and a reason.
    auto why = result.missingNotXml.begin();
    for (std::size_t i = 0; i < result.missing.size(); ++i) {
        AppendName(to, result.missing[i], names);
        while (why != result.missingNotXml.end() && why->first < i) ++why;
        if (why != result.missingNotXml.end() && why->first == i)
            to.Text().append(": ").append(NotXmlReason(why->second));
        to.LineDone();
    }
    // Ends the last name's line. An empty list adds nothing, so its text stays empty.
    if (!result.missing.empty()) to.Text() += "\r\n";
}

std::string MissingText(const CountResult& result, NameForm names) {
    std::string out;
    TextOut to(&out);
    WriteMissing(result, names, to);
    return out;
}

std::string BuildOutputText(const CountResult& result, NameForm names) {
    std::string out;
    for (const std::string& path : result.buildOutputs) {
        out.append("\r\n");
        if (names == NameForm::kTerminal) {
            out.append(ControlsShown(path));
        } else {
            out.append(path);
        }
    }
    if (!out.empty()) out += "\r\n";
    return out;
}

// The names are picked out of all projects by status, so only the finished text tells whether
// there are any; WriteShownText tests it for emptiness before it writes the heading.
std::string NotCountedText(const CountResult& result, NameForm names) {
    std::string out;
    for (const ProjectEntry& project : result.projects) {
        if (project.status == ProjectStatus::kNotCounted)
            out += "\r\n" + Shown(project.path, names);
    }
    if (!out.empty()) out += "\r\n";
    return out;
}

}  // namespace

std::string FormatMissing(const CountResult& result) {
    return MissingText(result, NameForm::kStored);
}

std::string FormatBuildOutputs(const CountResult& result) {
    return BuildOutputText(result, NameForm::kStored);
}

std::string FormatNotCounted(const CountResult& result) {
    return NotCountedText(result, NameForm::kStored);
}

void WriteShownText(const CountResult& result, NameForm names, TextOut& to) {
    // Needs a name of its own: figures keeps just a pointer to the characters, and a temporary
    // would be gone before FormatReport reads them.
    std::string chosen = Shown(result.chosenName, names);
    ReportFigures figures = {chosen.c_str(),   result.kindName.c_str(), result.flags,
                             result.fileCount, result.totalBytes,       result.totalLines};
    std::string& out = to.Text();
    out += FormatReport(figures);
    if (!result.missing.empty()) {
        out += kMissingHeading;
        // Goes through to, not through a string of its own as the two lists below do, so that
        // LineDone runs after each name.
        WriteMissing(result, names, to);
    }
    if (!result.buildOutputs.empty())
        out.append(kBuildOutputHeading).append(BuildOutputText(result, names));
    std::string notCounted = NotCountedText(result, names);
    if (!notCounted.empty()) out.append(kNotCountedHeading).append(notCounted);
    to.LineDone();
}

std::string FormatShownText(const CountResult& result, NameForm names) {
    std::string out;
    TextOut to(&out);
    WriteShownText(result, names, to);
    return out;
}

}  // namespace lm
