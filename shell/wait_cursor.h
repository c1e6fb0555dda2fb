// The wait cursor while a count runs; the cursor before comes back when the
// guard goes.
#pragma once

#include <windows.h>

namespace lm {

class WaitCursor {
  public:
    WaitCursor() = default;
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    // Shows the shared system cursor of that id.
    void Show(int cursorId);

  private:
    HCURSOR loaded_ = nullptr;
    HCURSOR previous_ = nullptr;
    bool shown_ = false;
};

}  // namespace lm
