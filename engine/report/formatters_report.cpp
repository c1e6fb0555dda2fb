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
    ReportFigures figures = {r.chosenName.c_str(), r.kindName.c_str(), r.flags,
                             r.fileCount,          r.totalBytes,       r.totalLines};
    return FormatReport(figures);
}

namespace {

std::string Shown(const std::string& name, NameForm names) {
    return names == NameForm::kTerminal ? ControlsShown(name) : name;
}

// Each missing entry, a project that is no XML document with the reason
// after its name.
std::string MissingText(const CountResult& result, NameForm names) {
    std::string out;
    auto why = result.missingNotXml.begin();
    // Appended in place: a missing name may be hundreds of megabytes.
    for (std::size_t i = 0; i < result.missing.size(); ++i) {
        const std::string& path = result.missing[i];
        out.append("\r\n");
        if (names == NameForm::kTerminal) {
            out.append(ControlsShown(path));
        } else {
            out.append(path);
        }
        while (why != result.missingNotXml.end() && why->first < i) ++why;
        if (why != result.missingNotXml.end() && why->first == i)
            out.append(": ").append(NotXmlReason(why->second));
    }
    if (!out.empty()) out += "\r\n";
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

std::string FormatShownText(const CountResult& result, NameForm names) {
    std::string chosen = Shown(result.chosenName, names);
    ReportFigures figures = {chosen.c_str(),   result.kindName.c_str(), result.flags,
                             result.fileCount, result.totalBytes,       result.totalLines};
    std::string out = FormatReport(figures);
    if (!result.missing.empty()) out.append(kMissingHeading).append(MissingText(result, names));
    if (!result.buildOutputs.empty())
        out.append(kBuildOutputHeading).append(BuildOutputText(result, names));
    std::string notCounted = NotCountedText(result, names);
    if (!notCounted.empty()) out.append(kNotCountedHeading).append(notCounted);
    return out;
}

}  // namespace lm
