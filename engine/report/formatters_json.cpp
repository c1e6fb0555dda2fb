// The JSON object of a count. Written by hand: the object is flat, its field
// order is fixed, and a 300 000-file list streams into one string without a
// document tree in between.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/report/failure_reason.h"
#include "engine/report/formatters.h"
#include "engine/report/row_blocks.h"
#include "engine/report/row_text.h"
#include "engine/report/system_text.h"
#include "support/utf8.h"

namespace lm {
namespace {

// A JSON string literal for well-formed UTF-8.
void AppendString(std::string& out, std::string_view utf8) {
    static const char kHex[] = "0123456789abcdef";
    // A long name is appended in one step, without the buffer doubling for
    // the quote after it.
    if (utf8.size() > TextOut::kChunkBytes) out.reserve(out.size() + utf8.size() + 64);
    out += '"';
    // What needs no escape is copied in whole stretches.
    std::size_t run = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto b = static_cast<unsigned char>(utf8[i]);
        if (b != '"' && b != '\\' && b >= 0x20) continue;
        out.append(utf8, run, i - run);
        run = i + 1;
        if (b == '"' || b == '\\') {
            out += '\\';
            out += utf8[i];
        } else {
            out += "\\u00";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
        }
    }
    out.append(utf8, run, std::string::npos);
    out += '"';
}

// ASCII is the same in every code page: most names take no conversion.
void AppendSystemText(std::string& out, std::string_view text) {
    if (IsAsciiText(text)) {
        AppendString(out, text);
    } else {
        AppendString(out, SystemTextToUtf8(std::string(text)));
    }
}

void AppendDigits(std::string& out, std::uint64_t v) {
    char digits[20];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0) out += digits[--n];
}

template <typename Number>
void AppendField(std::string& out, const char* name, Number value) {
    out += ",\"";
    out += name;
    out += "\":";
    if constexpr (std::is_signed_v<Number>) {
        if (value < 0) {
            out += '-';
            AppendDigits(out, 0 - static_cast<std::uint64_t>(value));
            return;
        }
    }
    AppendDigits(out, static_cast<std::uint64_t>(value));
}

// A project's name: as written where the code page cannot spell it.
void AppendProjectPath(std::string& out, const ProjectEntry& p) {
    if (!p.utf8Path.empty()) {
        AppendString(out, p.utf8Path);
    } else {
        AppendSystemText(out, p.path);
    }
}

void AppendProjects(std::string& out, const CountResult& r) {
    out += ",\"projects\":[";
    bool first = true;
    for (const ProjectEntry& p : r.projects) {
        if (!first) out += ',';
        first = false;
        out += "{\"path\":";
        AppendProjectPath(out, p);
        out += ",\"kind\":";
        AppendSystemText(out, KindNameOf(p.kind));
        out += ",\"status\":";
        AppendString(out, ProjectStatusName(p.status));
        AppendField(out, "files", p.files);
        AppendField(out, "bytes", p.bytes);
        AppendField(out, "lines", p.lines);
        // The configuration an MSBuild project was evaluated in; null for
        // the kinds that have none.
        out += ",\"configuration\":";
        if (p.configuration.empty()) {
            out += "null";
        } else {
            AppendSystemText(out, p.configuration);
        }
        // Why a missing project could not be read, when that is known.
        if (p.notXmlLine != 0) {
            out += ",\"reason\":";
            AppendSystemText(out, NotXmlReason(p.notXmlLine));
        }
        out += '}';
    }
    out += ']';
}

// A cell of the entries made once: a string literal of a project's name
// or of a status word.
std::string Literal(void (*append)(std::string&, const ProjectEntry&), const ProjectEntry& p) {
    std::string text;
    append(text, p);
    return text;
}

// The entries, one object a file: the literals that repeat (a project's
// name, a status word) are made once, and an object is written in one piece
// (row_text.h).
void AppendEntries(TextOut& to, const CountResult& r) {
    using namespace row_text;
    std::string& out = to.Text();
    out += ",\"entries\":[";
    std::vector<std::string> projects;
    projects.reserve(r.projects.size());
    for (const ProjectEntry& p : r.projects) projects.push_back(Literal(AppendProjectPath, p));
    constexpr std::size_t kStatuses = static_cast<std::size_t>(FileStatus::kBuildOutput) + 1;
    std::string statuses[kStatuses];
    for (std::size_t s = 0; s < kStatuses; ++s)
        AppendString(statuses[s], FileStatusName(static_cast<FileStatus>(s)));
    static const char kNull[] = "null";
    static const char kProject[] = ",\"project\":";
    static const char kStatus[] = ",\"status\":";
    static const std::string_view kFields[] = {",\"code\":",      ",\"comment\":", ",\"blank\":",
                                               ",\"generated\":", ",\"lines\":",   ",\"bytes\":"};
    constexpr std::size_t kFieldsRoom = 6 * (13 + kMaxDigits);
    WriteRowBlocks(r.files.size(), to, [&](std::size_t first, std::size_t last, TextOut& rows) {
        std::string& text = rows.Text();
        // The spellings come in list order: one step along them a name at most.
        auto utf8 = FirstUtf8SpellingFrom(r.utf8Files, first);
        std::string converted;
        for (std::size_t i = first; i < last; ++i) {
            const FileEntry& e = r.files[i];
            const char* name = e.path;
            std::size_t length = e.length;
            if (utf8 != r.utf8Files.end() && utf8->index == i) {
                name = utf8->text.data();
                length = utf8->text.size();
                ++utf8;
            }
            std::uint8_t classes = ClassesOf(name, length);
            if ((classes & kHigh) != 0 && name == e.path) {
                converted = SystemTextToUtf8(std::string(name, length));
                name = converted.data();
                length = converted.size();
                classes = ClassesOf(name, length);
            }
            const std::string* project =
                e.project < projects.size() ? &projects[e.project] : nullptr;
            const std::string& status = statuses[static_cast<std::size_t>(e.status)];
            char* p = Room(text, 12 + JsonStringRoom(length) + (sizeof kProject - 1) +
                                     (project != nullptr ? project->size() : 4) +
                                     (sizeof kStatus - 1) + status.size() + kFieldsRoom + 1);
            if (i != 0) *p++ = ',';
            p = Put(p, "{\"path\":", 8);
            p = PutJsonString(p, name, length, classes);
            p = Put(p, kProject, sizeof kProject - 1);
            p = project != nullptr ? Put(p, *project) : Put(p, kNull, sizeof kNull - 1);
            p = Put(p, kStatus, sizeof kStatus - 1);
            p = Put(p, status);
            const std::uint64_t figures[] = {e.Code(),    e.Comment(), e.Blank(),
                                             e.generated, e.lines,     e.bytes};
            for (std::size_t f = 0; f < 6; ++f) {
                p = Put(p, kFields[f].data(), kFields[f].size());
                p = PutNumber(p, figures[f]);
            }
            *p++ = '}';
            End(text, p);
            rows.LineDone();
        }
    });
    out += ']';
}

}  // namespace

// The projects of a workspace, solution or group each have their own code
// in the kinds table.
const char* KindNameOf(KindCode code) {
    for (const KindRow& row : kKindRows) {
        if (KindCodeOf(row) == code) return row.name;
    }
    return kUndefinedKind.name;
}

void WriteJson(const CountResult& r, bool byFile, TextOut& to) {
    std::string& out = to.Text();
    out += "{\"file\":";
    AppendSystemText(out, r.chosenName);
    out += ",\"kind\":";
    AppendSystemText(out, r.kindName);
    AppendField(out, "kind_code", r.kind);
    AppendField(out, "scan_flags", r.flags);
    AppendField(out, "files", r.fileCount);
    AppendField(out, "bytes", r.totalBytes);
    AppendField(out, "lines", r.totalLines);
    out += ",\"missing\":[";
    bool first = true;
    for (std::size_t i = 0; i < r.missing.size(); ++i) {
        if (!first) out += ',';
        first = false;
        std::string_view utf8 = Utf8SpellingOf(r.utf8Missing, i);
        if (!utf8.empty()) {
            AppendString(out, utf8);
        } else {
            AppendSystemText(out, r.missing[i]);
        }
    }
    out += ']';
    AppendField(out, "code", r.Code());
    AppendField(out, "comment", r.comment);
    AppendField(out, "blank", r.blank);
    AppendField(out, "generated", r.generated);
    AppendProjects(out, r);
    if (byFile) AppendEntries(to, r);
    out += "}\n";
    to.LineDone();
}

std::string FormatJson(const CountResult& r, bool byFile) {
    std::string text;
    TextOut out(&text);
    WriteJson(r, byFile, out);
    return text;
}

}  // namespace lm
