#include "engine/report/text_out.h"

namespace lm {

void TextOut::Hand() {
    if (!failed_ && !out_->empty()) failed_ = !writer_(context_, out_->data(), out_->size());
    out_->clear();
}

bool TextOut::Finish() {
    if (writer_ != nullptr) Hand();
    return !failed_;
}

}  // namespace lm
