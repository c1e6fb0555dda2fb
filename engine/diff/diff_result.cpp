/*
 * Maps a DiffStatus to a fixed word through two parallel switches, one giving English and one
 * Japanese; both return string literals, so the caller has nothing to free.
 */
#include "engine/diff/diff_result.h"

namespace lm {

const char* DiffStatusName(DiffStatus status) {
    switch (status) {
        case DiffStatus::kAdded:
            return "added";
        case DiffStatus::kChanged:
            return "changed";
        case DiffStatus::kDeleted:
            return "deleted";
        case DiffStatus::kSame:
            return "same";
        case DiffStatus::kMissing:
            return "missing";
    }
    // Reached only when status holds a value outside the enumerators.
    return "";
}

const char* DiffStatusLabel(DiffStatus status) {
    switch (status) {
        case DiffStatus::kAdded:
            return "新規";
        case DiffStatus::kChanged:
            return "変更";
        case DiffStatus::kDeleted:
            return "削除";
        case DiffStatus::kSame:
            return "同一";
        case DiffStatus::kMissing:
            return "読めず";
    }
    return "";
}

}  // namespace lm
