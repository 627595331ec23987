/*
 * Turns button events into delayed reports. press() parks one press in `held_` and starts the
 * timer; flush(), doubleClick() or a later press() empties it. `swallowRelease_` outlasts the
 * hold, to drop a release that comes after the double click.
 */
#include "core/presentation/ClickHold.h"

#include "core/shell/TrayMouse.h"

namespace quillet {

namespace {

using Button = ClickHold::Button;

std::intptr_t down(Button button) {
    return button == Button::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
}
std::intptr_t up(Button button) {
    return button == Button::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
}
std::intptr_t doubled(Button button) {
    return button == Button::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
}

} // namespace

void ClickHold::press(Button button) {
    // Reports a press still held before the new one replaces it, so reports keep the order of the
    // clicks.
    flush();
    held_ = Held{button, false};
    timer_(true);
}

void ClickHold::release(Button button) {
    if (held_ && held_->button == button && !held_->released) {
        held_->released = true;
        return;
    }
    // Down, double click, up, up: the first up is dropped here and the second is reported.
    if (swallowRelease_ == button) {
        swallowRelease_.reset();
        return;
    }
    report_(up(button));
}

void ClickHold::doubleClick(Button button) {
    if (held_ && held_->button == button) {
        if (!held_->released)
            swallowRelease_ = button;
        held_.reset();
        timer_(false);
    } else {
        flush();
    }
    report_(doubled(button));
}

void ClickHold::take(std::intptr_t mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
        return press(Button::Left);
    case WM_RBUTTONDOWN:
        return press(Button::Right);
    case WM_LBUTTONUP:
        return release(Button::Left);
    case WM_RBUTTONUP:
        return release(Button::Right);
    case WM_LBUTTONDBLCLK:
        return doubleClick(Button::Left);
    case WM_RBUTTONDBLCLK:
        return doubleClick(Button::Right);
    default:
        report_(mouseMessage);
    }
}

void ClickHold::flush() {
    if (!held_)
        return;
    // Copied and cleared before any report, so a report that calls back in here finds nothing
    // held.
    const Held held = *held_;
    held_.reset();
    timer_(false);
    report_(down(held.button));
    if (held.released)
        report_(up(held.button));
}

} // namespace quillet
