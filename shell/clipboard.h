// The clipboard, held open only for one copy.
#pragma once

#include <windows.h>

namespace lm {

class ClipboardGuard {
  public:
    ClipboardGuard() = default;
    ~ClipboardGuard();
    ClipboardGuard(const ClipboardGuard&) = delete;
    ClipboardGuard& operator=(const ClipboardGuard&) = delete;

    // Each gives 0 on success and 1 on failure.
    // Opens the clipboard for owner: with no owner window, EmptyClipboard
    // leaves the clipboard ownerless and SetClipboardData then fails.
    int Open(HWND owner);
    int Close();
    int Empty();
    // Puts text (system code page) on the clipboard as CF_TEXT and as
    // CF_UNICODETEXT, in place of what it held. When the text cannot be
    // placed, the clipboard keeps its contents.
    int PutText(const char* text);

  private:
    bool open_ = false;
};

}  // namespace lm
