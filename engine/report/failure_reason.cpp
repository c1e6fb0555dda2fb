#include "engine/report/failure_reason.h"

#include "engine/kinds.h"
#include "support/open_probe.h"
#include "support/resolve_path.h"

namespace lm {
namespace {

std::string OfferedList() {
    char list[kExtensionListCapacity];
    std::size_t length = OfferedExtensions(list, sizeof list);
    return length < sizeof list ? std::string(list, length) : std::string();
}

}  // namespace

std::string FailureReason(CountOutcome outcome, const std::string& name) {
    switch (outcome) {
        case CountOutcome::kOk:
            return std::string();
        case CountOutcome::kEmptyName:
            return "ファイル名が入力されていません。";
        case CountOutcome::kNameTooLong:
            return "「" + name + "」は 259 バイトより長い名前です。";
        case CountOutcome::kUnknownKind:
            return "「" + name +
                   "」は読み込めない種類のファイルです。読み込める拡張子: " + OfferedList();
        case CountOutcome::kCannotOpen:
            return "プロジェクトまたはワークスペース「" + name + "」を開けません。";
        case CountOutcome::kNoMemory:
            return "メモリ不足のため、アクションを実行できませんでした。";
        case CountOutcome::kCancelled:
            return "計測を中止しました。";
    }
    return std::string();
}

std::string OpenFailureReason(const std::string& name) {
    // The name as the count resolved it: against the directory that is
    // current (which no count changes), spelt as the disk has it.
    PathResolver resolver;
    if (!resolver.Init(name.c_str())) return std::string();
    return SystemErrorText(ProbeOpen(resolver.Chosen().c_str()));
}

}  // namespace lm
