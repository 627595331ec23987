#include "tray/ClickSequencer.h"

#include "core/shell/TrayMessage.h"

#include <algorithm>

namespace quillet {

ClickSequencer::ClickSequencer(Report report, int doubleClickInterval, AskTime askTime)
    : interval_(doubleClickInterval), askTime_(std::move(askTime)),
      hold_(std::move(report), [this](bool run) {
          if (run)
              wakeTimer_.start(interval_);
          else
              wakeTimer_.stop();
      }) {
    wakeTimer_.setSingleShot(true);
    QObject::connect(&wakeTimer_, &QTimer::timeout, &wakeTimer_, [this] { wake(); });
}

std::int32_t ClickSequencer::elapsed(std::uint64_t from, std::uint64_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to - from));
}

void ClickSequencer::press(Button button, std::uint64_t time) {
    if (hold_.held() == button) {
        const std::int32_t since = elapsed(heldTime_, time);
        if (since >= 0 && since <= interval_) {
            hold_.doubleClick(button);
            return;
        }
    }
    hold_.press(button);
    heldTime_ = time;
}

void ClickSequencer::release(Button button, std::uint64_t) {
    hold_.release(button);
}

void ClickSequencer::tick(std::uint64_t now) {
    if (!holding())
        return;
    const std::int32_t since = elapsed(heldTime_, now);
    if (since > interval_) {
        flush();
        return;
    }
    // Early by the events' clock (ours ran ahead, or the press came late): wait for the rest.
    wakeTimer_.start(std::clamp(interval_ - since + 1, 1, interval_ + 1));
}

void ClickSequencer::wake() {
    if (!holding())
        return;
    // Asks again should the answer get lost; an answer that comes sets the timer anew.
    wakeTimer_.start(interval_);
    askTime_();
}

void ClickSequencer::flush() {
    hold_.flush();
}

} // namespace quillet
