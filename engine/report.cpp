/*
 * Builds the text report of a count in a fixed buffer and joins it with the list of missing files.
 * The pieces pass in order through one writer, which refuses everything after the first piece that
 * does not fit, so only the final result needs testing. The overload that takes a job gathers the
 * figures and hands them to the other one.
 */
#include "engine/report.h"

#include <cstring>

#include "support/path.h"
#include "support/text.h"

namespace lm {

const char kMissingHeading[] =
    "\r\n\r\n以下のファイルは存在しないか、またはアクセスできませんでした。\r\n";

namespace {

// Appends to a fixed buffer and remembers whether everything fitted.
class ReportWriter {
  public:
    ReportWriter(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

    void Text(const char* text) { Bytes(text, TextLength(text)); }

    void Decimal(std::int64_t value) {
        char digits[24];
        int n = 0;
        // Work on the negative side so that the smallest value has no overflow.
        std::int64_t v = value < 0 ? value : -value;
        do {
            // v is zero or negative, and so is v % 10, so subtracting it from '0' gives the digit:
            // -42 yields '2', '4' and then the sign, which the loop below turns round to "-42".
            digits[n++] = static_cast<char>('0' - v % 10);
            v /= 10;
        } while (v != 0);
        if (value < 0) digits[n++] = '-';
        char text[24];
        for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
        Bytes(text, static_cast<std::size_t>(n));
    }

    void Hex(std::uint32_t value) {
        char text[8];
        int n = 0;
        // The scan for leading zeros stops at shift 0, so the value 0 still prints as "0".
        int shift = 28;
        while (shift > 0 && ((value >> shift) & 0xF) == 0) shift -= 4;
        for (; shift >= 0; shift -= 4) text[n++] = "0123456789ABCDEF"[(value >> shift) & 0xF];
        Bytes(text, static_cast<std::size_t>(n));
    }

    int Finish() {
        if (!fits_) {
            out_[0] = '\0';
            return 1;
        }
        out_[length_] = '\0';
        return 0;
    }

  private:
    void Bytes(const char* bytes, std::size_t n) {
        // One byte stays free for the terminator: with 640 bytes and 630 used, 9 more fit and 10
        // do not. Since length_ stays below capacity_, the subtraction cannot wrap.
        if (!fits_ || n >= capacity_ - length_) {
            fits_ = false;
            return;
        }
        std::memcpy(out_ + length_, bytes, n);
        length_ += n;
    }

    char* out_;
    std::size_t capacity_;
    std::size_t length_ = 0;
    bool fits_ = true;
};

}  // namespace

int FormatReport(char* out, std::size_t capacity, const ReportFigures& f) {
    // Finish writes at least one byte, so a capacity of 0 has to be turned away first.
    if (capacity == 0) return 1;
    ReportWriter w(out, capacity);
    w.Text("プロジェクトファイル 「");
    w.Text(f.fileName);
    w.Text("」 結果\r\n\r\nファイルタイプ\t\t: ");
    w.Text(f.kindName);
    w.Text("\r\nスキャンフラグ\t\t: 0x");
    w.Hex(f.scanFlags);
    w.Text("\r\n\r\nファイル数\t\t: ");
    w.Decimal(f.fileCount);
    w.Text("\r\n総ファイルサイズ\t: ");
    w.Decimal(f.totalBytes);
    w.Text(" バイト\r\n総行数\t\t\t: ");
    w.Decimal(f.totalLines);
    w.Text(" 行\r\n");
    return w.Finish();
}

int FormatReport(char* out, std::size_t capacity, const char* chosenPath, const char* kindName,
                 const CountJob& job) {
    if (TextLength(chosenPath) > kMaxPathLength) return 1;
    char fileName[kPathBufferSize];
    FileNameOf(fileName, chosenPath);
    // figures borrows the local fileName, which lives until the call below has returned.
    ReportFigures figures = {fileName,        kindName,         job.GetScanFlags(),
                             job.FileCount(), job.TotalBytes(), job.TotalLines()};
    return FormatReport(out, capacity, figures);
}

int ComposeShownText(OwnedText& shown, const char* report, const char* missing) {
    if (shown.Assign(report) != 0) return 1;
    if (missing[0] == '\0') return 0;
    if (shown.Append(kMissingHeading) != 0) return 1;
    return shown.Append(missing);
}

}  // namespace lm
