#include "shell/wait_cursor.h"

namespace lm {

WaitCursor::~WaitCursor() {
    // The loaded cursor is a shared system cursor: it is not destroyed.
    if (shown_) SetCursor(previous_);
}

void WaitCursor::Show(int cursorId) {
    loaded_ = LoadCursorA(nullptr, MAKEINTRESOURCEA(cursorId));
    previous_ = SetCursor(loaded_);
    shown_ = true;
}

}  // namespace lm
