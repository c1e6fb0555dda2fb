// The per-file rows as CSV (for spreadsheets) and TSV (for the clipboard):
// the file table in reading order, in either wording.
#include <string>

#include "engine/report/formatters.h"
#include "engine/report/result_table.h"

namespace lm {

void WriteCsv(const CountResult& r, Wording wording, TextOut& out) {
    FileTable table(r);
    WriteTableCsv(table, ReadingOrder(table), wording, out);
}

void WriteTsv(const CountResult& r, Wording wording, TextOut& out) {
    FileTable table(r);
    WriteTableTsv(table, ReadingOrder(table), wording, out);
}

std::string FormatCsv(const CountResult& r, Wording wording) {
    FileTable table(r);
    return TableCsv(table, ReadingOrder(table), wording);
}

std::string FormatTsv(const CountResult& r, Wording wording) {
    FileTable table(r);
    return TableTsv(table, ReadingOrder(table), wording);
}

}  // namespace lm
