#pragma once

#include "core/presentation/ClickHold.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace quillet {

// Turns the presses and releases of the two buttons on the icon into the mouse messages that the
// icon reports, judging double clicks itself: a second press of the same button within the
// double-click interval is a double click. The hold (ClickHold) decides what is reported.
//
// Everything is decided on the clock that stamps the events (the X server's time on X11). The
// interval ends when that clock says so, not when a timer of ours runs out: a timer only wakes
// the sequencer to ask the clock, and the answer comes back after every event stamped before
// it, so a second press that was slow to arrive still makes a double click. Only the low 32 bits
// of a time count: the X server's time wraps there, about every 49 days.
class ClickSequencer final {
public:
    using Button = ClickHold::Button;
    using Report = std::function<void(std::intptr_t mouseMessage)>;
    // Asks the events' clock for the time now; the answer is given to tick().
    using AskTime = std::function<void()>;

    ClickSequencer(Report report, int doubleClickInterval, AskTime askTime);

    // Times are the mouse events' own, in milliseconds.
    void press(Button button, std::uint64_t time);
    void release(Button button, std::uint64_t time);
    // The events' clock reads `now`: a held press whose interval has run out is reported.
    void tick(std::uint64_t now);
    // The interval has passed by our own timer: asks the events' clock.
    void wake();
    // Reports the held press now, as when its interval ends.
    void flush();
    bool holding() const { return hold_.held().has_value(); }

private:
    // Milliseconds from `from` to `to` on a clock that wraps at 32 bits; negative when `to` is
    // the earlier.
    static std::int32_t elapsed(std::uint64_t from, std::uint64_t to);

    int interval_;
    AskTime askTime_;
    QTimer wakeTimer_;
    ClickHold hold_;
    std::uint64_t heldTime_ = 0; // the held press's
};

} // namespace quillet
