// The per-file rows as CSV (for spreadsheets) and TSV (for the clipboard):
// the file table in reading order, in either wording. The window copies
// any order of the table through TableCsv and TableTsv; the outputs of a
// whole count take the records in list order, and are written here straight
// from them: the cells that repeat (a project's name, a status word) are
// made once, and a row is written in one piece (row_text.h).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/report/formatters.h"
#include "engine/report/result_table.h"
#include "engine/report/row_blocks.h"
#include "engine/report/row_text.h"
#include "engine/report/system_text.h"

namespace lm {
namespace {

using namespace row_text;

constexpr std::size_t kFigures = 6;  // code, comment, blank, generated, lines, bytes
constexpr std::size_t kStatuses = static_cast<std::size_t>(FileStatus::kBuildOutput) + 1;

enum class Form : std::uint8_t { kCsv, kTsv };

// A cell's text as the form writes it: CSV quoted where needed (from
// UTF-8), TSV with its tabs and line ends as spaces.
void AppendCell(std::string& out, Form form, const std::string& text) {
    char* p = Room(out, 2 * text.size() + 2);
    std::uint8_t classes = ClassesOf(text.data(), text.size());
    End(out, form == Form::kCsv ? PutCsvField(p, text.data(), text.size(), classes)
                                : PutTsvField(p, text.data(), text.size(), classes));
}

// A text of the system's code page as the form takes it: UTF-8 for CSV.
std::string InForm(Form form, const std::string& text) {
    if (form == Form::kTsv || (ClassesOf(text.data(), text.size()) & kHigh) == 0) return text;
    return SystemTextToUtf8(text);
}

// A cell made once, as the form writes it.
std::string MadeCell(Form form, const std::string& text) {
    std::string cell;
    AppendCell(cell, form, InForm(form, text));
    return cell;
}

void WriteRows(const CountResult& r, Wording wording, Form form, TextOut& to) {
    std::string& out = to.Text();
    const char separator = form == Form::kCsv ? ',' : '\t';
    if (form == Form::kCsv) out += "\xEF\xBB\xBF";
    FileTable table(r);
    for (std::size_t c = 0; c < table.ColumnCount(); ++c) {
        if (c != 0) out += separator;
        const TableColumn& column = table.Column(c);
        AppendCell(out, form,
                   InForm(form, wording == Wording::kJapanese ? column.japanese : column.english));
    }
    out += "\r\n";
    to.LineDone();

    std::vector<std::string> projects;
    projects.reserve(r.projects.size());
    // A project's name as written where the code page cannot spell it (CSV).
    for (const ProjectEntry& p : r.projects) {
        if (form == Form::kCsv && !p.utf8Path.empty()) {
            std::string cell;
            AppendCell(cell, form, p.utf8Path);
            projects.push_back(cell);
        } else {
            projects.push_back(MadeCell(form, p.path));
        }
    }
    std::string statuses[kStatuses];
    for (std::size_t s = 0; s < kStatuses; ++s)
        statuses[s] = MadeCell(form, FileStatusWord(static_cast<FileStatus>(s), wording));
    const std::string none;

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
                if (form == Form::kCsv && !utf8->text.empty()) {
                    name = utf8->text.data();
                    length = utf8->text.size();
                }
                ++utf8;
            }
            std::uint8_t classes = ClassesOf(name, length);
            if (form == Form::kCsv && (classes & kHigh) != 0 && name == e.path) {
                converted = SystemTextToUtf8(std::string(name, length));
                name = converted.data();
                length = converted.size();
                classes = ClassesOf(name, length);
            }
            const std::string& project = e.project < projects.size() ? projects[e.project] : none;
            const std::string& status = statuses[static_cast<std::size_t>(e.status)];
            const std::uint64_t figures[kFigures] = {e.Code(),    e.Comment(), e.Blank(),
                                                     e.generated, e.lines,     e.bytes};
            char* p = Room(text, 2 * length + 2 + project.size() + status.size() +
                                     kFigures * (kMaxDigits + 1) + 4);
            p = form == Form::kCsv ? PutCsvField(p, name, length, classes)
                                   : PutTsvField(p, name, length, classes);
            *p++ = separator;
            p = Put(p, project);
            *p++ = separator;
            p = Put(p, status);
            for (std::uint64_t v : figures) {
                *p++ = separator;
                p = PutNumber(p, v);
            }
            *p++ = '\r';
            *p++ = '\n';
            End(text, p);
            rows.LineDone();
        }
    });

    AppendCell(out, form,
               InForm(form, wording == Wording::kJapanese ? std::string("合計") : "total"));
    out += separator;
    out += separator;
    const std::uint64_t totals[kFigures] = {r.Code(), r.comment,
                                            r.blank,  r.generated,
                                            r.lines,  static_cast<std::uint64_t>(r.totalBytes)};
    char* p = Room(out, kFigures * (kMaxDigits + 1) + 2);
    for (std::uint64_t v : totals) {
        *p++ = separator;
        p = PutNumber(p, v);
    }
    *p++ = '\r';
    *p++ = '\n';
    End(out, p);
    to.LineDone();
}

}  // namespace

void WriteCsv(const CountResult& r, Wording wording, TextOut& out) {
    WriteRows(r, wording, Form::kCsv, out);
}

void WriteTsv(const CountResult& r, Wording wording, TextOut& out) {
    WriteRows(r, wording, Form::kTsv, out);
}

std::string FormatCsv(const CountResult& r, Wording wording) {
    std::string text;
    TextOut out(&text);
    WriteCsv(r, wording, out);
    return text;
}

std::string FormatTsv(const CountResult& r, Wording wording) {
    std::string text;
    TextOut out(&text);
    WriteTsv(r, wording, out);
    return text;
}

}  // namespace lm
