/*
 * Holds back a button press, and its release, until it is known whether a double click follows. A
 * matching double click replaces both; a new press or a flush reports them in their order. Left
 * down, up, double click, up thus reports only the double click and the last up.
 */
#include "win/ClickHold.h"

namespace {
LPARAM releaseOf(LPARAM press) {
    return press == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP;
}
LPARAM doubleClickOf(LPARAM press) {
    return press == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
}
} // namespace

void ClickHold::take(LPARAM mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        flush();
        held_ = Held{mouseMessage, false};
        timer_(true);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (held_ && !held_->released && releaseOf(held_->press) == mouseMessage) {
            held_->released = true;
            return;
        }
        break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        if (held_ && doubleClickOf(held_->press) == mouseMessage) {
            held_.reset();
            timer_(false);
        } else {
            flush();
        }
        break;
    default:
        break;
    }
    report_(mouseMessage);
}

void ClickHold::flush() {
    if (!held_)
        return;
    const Held held = *held_;
    // Cleared before reporting, so a call back into this object from report_ finds nothing held.
    held_.reset();
    timer_(false);
    report_(held.press);
    if (held.released)
        report_(releaseOf(held.press));
}
