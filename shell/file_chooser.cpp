#include "shell/file_chooser.h"

#include <cstring>

namespace lm {

FileChooser::FileChooser(HWND owner) : owner_(owner) {
    std::memset(&params_, 0, sizeof params_);
    std::memset(file_, 0, sizeof file_);
    std::memset(filter_, 0, sizeof filter_);
    // The buffer is sized for the table's filter; a static check in
    // shell/chooser_filter.h keeps it so.
    if (ChooserFilter(filter_, sizeof filter_) > sizeof filter_) filter_[0] = '\0';
}

BOOL FileChooser::ChooseFile() {
    // 76 bytes: the block as Windows 98 and NT 4 knew it.
    params_.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    params_.hwndOwner = owner_;
    params_.lpstrFilter = filter_;
    params_.lpstrFile = file_;
    params_.nMaxFile = sizeof file_;
    params_.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    return GetOpenFileNameA(&params_);
}

}  // namespace lm
