// The open-file dialog. It keeps its parameter block and file buffer from
// one use to the next, so it opens on the last chosen path and filter.
#pragma once

#include <windows.h>

#include <commdlg.h>

namespace lm {

// The filter of the main window's "..." button: label and patterns, each
// ended by a NUL, the whole by one more.
extern const char kSourceFilter[];

class FileChooser {
  public:
    explicit FileChooser(HWND owner = nullptr);

    void SetOwner(HWND owner) { owner_ = owner; }
    // Runs the dialog: 1 when the user confirmed a file, 0 otherwise.
    BOOL ChooseFile(const char* filter);
    const char* File() const { return file_; }

  private:
    HWND owner_;
    OPENFILENAMEA params_;
    char file_[260];
};

}  // namespace lm
