#include "engine/report/text_out.h"

namespace lm {

void TextOut::Hand() {
    if (!failed_ && !out_->empty()) failed_ = !writer_(context_, out_->data(), out_->size());
    out_->clear();
}

void TextOut::Cut() {
    lastCut_ = out_->size();
    cuts_->push_back(lastCut_);
}

void TextOut::Take(std::string_view lines) {
    if (writer_ == nullptr) {
        out_->append(lines.data(), lines.size());
        LineDone();
        return;
    }
    if (failed_) return;
    // Short lines join the text before them; a long stretch goes on as it
    // is, without a copy.
    if (out_->size() + lines.size() <= kChunkBytes) {
        out_->append(lines.data(), lines.size());
        LineDone();
        return;
    }
    Hand();
    if (lines.size() < kChunkBytes / 2) {
        out_->append(lines.data(), lines.size());
        return;
    }
    if (!failed_) failed_ = !writer_(context_, lines.data(), lines.size());
}

bool TextOut::Finish() {
    if (writer_ != nullptr) Hand();
    return !failed_;
}

}  // namespace lm
