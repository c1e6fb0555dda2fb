// The JSON object of a count. Written by hand: the object is flat, its field
// order is fixed, and a 300 000-file list streams into one string without a
// document tree in between.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/report/failure_reason.h"
#include "engine/report/formatters.h"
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

void AppendEntries(TextOut& to, const CountResult& r) {
    std::string& out = to.Text();
    out += ",\"entries\":[";
    bool first = true;
    // The spellings come in list order: one step along them a name at most.
    auto utf8 = r.utf8Files.begin();
    for (std::size_t i = 0; i < r.files.size(); ++i) {
        const FileEntry& e = r.files[i];
        if (!first) out += ',';
        first = false;
        out += "{\"path\":";
        if (utf8 != r.utf8Files.end() && utf8->index == i) {
            AppendString(out, (utf8++)->text);
        } else {
            AppendSystemText(out, std::string_view(e.path, e.length));
        }
        out += ",\"project\":";
        if (e.project < r.projects.size()) {
            AppendProjectPath(out, r.projects[e.project]);
        } else {
            out += "null";
        }
        out += ",\"status\":";
        AppendString(out, FileStatusName(e.status));
        AppendField(out, "code", e.Code());
        AppendField(out, "comment", e.Comment());
        AppendField(out, "blank", e.Blank());
        AppendField(out, "generated", e.generated);
        AppendField(out, "lines", e.lines);
        AppendField(out, "bytes", e.bytes);
        out += '}';
        to.LineDone();
    }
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
