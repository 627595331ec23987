#include "tray/ClickSequencer.h"

#include "tray/TrayMessage.h"

#include <algorithm>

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

ClickSequencer::ClickSequencer(Report report, int doubleClickInterval, AskTime askTime)
    : report_(std::move(report)), interval_(doubleClickInterval), askTime_(std::move(askTime)) {
    wakeTimer_.setSingleShot(true);
    QObject::connect(&wakeTimer_, &QTimer::timeout, &wakeTimer_, [this] { wake(); });
}

std::int32_t ClickSequencer::elapsed(std::uint64_t from, std::uint64_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to - from));
}

void ClickSequencer::press(Button button, std::uint64_t time) {
    if (held_ && held_->button == button) {
        const std::int32_t since = elapsed(held_->time, time);
        if (since >= 0 && since <= interval_) {
            if (!held_->released)
                swallowRelease_ = button;
            held_.reset();
            wakeTimer_.stop();
            report_(doubleClick(button));
            return;
        }
    }
    flush();
    held_ = Held{button, time, false};
    wakeTimer_.start(interval_);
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

void ClickSequencer::tick(std::uint64_t now) {
    if (!held_)
        return;
    const std::int32_t since = elapsed(held_->time, now);
    if (since > interval_) {
        flush();
        return;
    }
    // Early by the events' clock (ours ran ahead, or the press came late): wait for the rest.
    wakeTimer_.start(std::clamp(interval_ - since + 1, 1, interval_ + 1));
}

void ClickSequencer::wake() {
    if (!held_)
        return;
    // Asks again should the answer get lost; an answer that comes sets the timer anew.
    wakeTimer_.start(interval_);
    askTime_();
}

void ClickSequencer::flush() {
    wakeTimer_.stop();
    if (!held_)
        return;
    const Held held = *held_;
    held_.reset();
    report_(down(held.button));
    if (held.released)
        report_(up(held.button));
}

} // namespace quillet
