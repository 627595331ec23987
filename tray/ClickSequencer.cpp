#include "tray/ClickSequencer.h"

#include "tray/TrayMessage.h"

namespace quillet {

namespace {

std::intptr_t down(ClickSequencer::Button button) {
    return button == ClickSequencer::Button::Left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
}
std::intptr_t up(ClickSequencer::Button button) {
    return button == ClickSequencer::Button::Left ? WM_LBUTTONUP : WM_RBUTTONUP;
}
std::intptr_t doubleClick(ClickSequencer::Button button) {
    return button == ClickSequencer::Button::Left ? WM_LBUTTONDBLCLK : WM_RBUTTONDBLCLK;
}

} // namespace

ClickSequencer::ClickSequencer(Report report, int doubleClickInterval)
    : report_(std::move(report)), interval_(doubleClickInterval) {
    holdTimer_.setSingleShot(true);
    QObject::connect(&holdTimer_, &QTimer::timeout, &holdTimer_, [this] { flush(); });
}

void ClickSequencer::press(Button button, std::uint64_t time) {
    if (held_ && held_->button == button && time - held_->time <= std::uint64_t(interval_)) {
        if (!held_->released)
            swallowRelease_ = button;
        held_.reset();
        holdTimer_.stop();
        report_(doubleClick(button));
        return;
    }
    flush();
    held_ = Held{button, time, false};
    holdTimer_.start(interval_);
}

void ClickSequencer::release(Button button, std::uint64_t) {
    if (held_ && held_->button == button && !held_->released) {
        held_->released = true;
        return;
    }
    if (swallowRelease_ == button) {
        swallowRelease_.reset();
        return;
    }
    report_(up(button));
}

void ClickSequencer::flush() {
    holdTimer_.stop();
    if (!held_)
        return;
    const Held held = *held_;
    held_.reset();
    report_(down(held.button));
    if (held.released)
        report_(up(held.button));
}

} // namespace quillet
