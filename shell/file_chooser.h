// The open-file dialog. It keeps its parameter block and file buffer from
// one use to the next, so it opens on the last chosen path and filter.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "shell/chooser_filter.h"

namespace lm {

class FileChooser {
  public:
    // The filter offers every kind the count reads (ChooserFilter).
    explicit FileChooser(HWND owner = nullptr);
    FileChooser(const FileChooser&) = delete;
    FileChooser& operator=(const FileChooser&) = delete;

    void SetOwner(HWND owner) { owner_ = owner; }
    // Runs the dialog: 1 when the user confirmed a file, 0 otherwise.
    BOOL ChooseFile();
    const char* File() const { return file_; }

  private:
    HWND owner_;
    OPENFILENAMEA params_;
    char file_[260];
    char filter_[kChooserFilterCapacity];
};

}  // namespace lm
