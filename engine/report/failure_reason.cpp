/*
 * Turns the outcome of a count into one message for the user. Some outcomes have a fixed text;
 * others quote the chosen name, or the failed file and the system's reason from the result.
 * Success gives the empty text.
 */
#include "engine/report/failure_reason.h"

#include "engine/kinds.h"

namespace lm {
std::string FailureReason(CountOutcome outcome, const std::string& name,
                          const CountResult& result) {
    switch (outcome) {
        case CountOutcome::kOk:
            return std::string();
        case CountOutcome::kEmptyName:
            return "ファイル名が入力されていません。";
        case CountOutcome::kNameTooLong:
            return "「" + name + "」は 259 バイトより長い名前です。";
        case CountOutcome::kUnknownKind:
            return "「" + name + "」は読み込めない種類のファイルです。読み込める拡張子: " +
                   OfferedExtensionList();
        case CountOutcome::kCannotOpen:
            // What the system said of it, when it said something; or that
            // its text is no XML document.
            return "プロジェクトまたはワークスペース「" + name + "」を開けません。" +
                   result.systemReason +
                   (result.notXmlLine != 0 ? NotXmlReason(result.notXmlLine) : std::string());
        case CountOutcome::kNoMemory:
            return "メモリ不足のため、アクションを実行できませんでした。";
        case CountOutcome::kCancelled:
            return "計測を中止しました。";
        // This outcome and the read error name result.failedFile instead of the chosen file, since
        // the fault may lie in a file that the chosen one lists.
        case CountOutcome::kNoDescriptors:
            return "「" + result.failedFile +
                   "」を開けません。同時に開けるファイルの数を超えました: " + result.systemReason;
        case CountOutcome::kReadError:
            return "「" + result.failedFile + "」を読み込めませんでした: " + result.systemReason;
    }
    // Reached only by a value that matches none of the cases, as each case returns.
    return std::string();
}

std::string NotXmlReason(std::uint32_t line) {
    return "XML として読めません (" + std::to_string(line) + " 行目)";
}

}  // namespace lm
