#pragma once

#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

namespace quillet {

// Turns the presses and releases of the two buttons on the icon into the mouse messages that the
// icon reports. A press opens a menu that grabs the pointer, so the second press of a double
// click would go to that menu: a lone press is therefore held for the double-click interval.
// When the same button is pressed again within it, only the double click is reported (followed
// by the release of the second press); otherwise the held press, and its release if that came
// meanwhile, are reported when the interval ends or when another button is pressed.
//
// Everything is decided on the clock that stamps the events (the X server's time on X11). The
// interval ends when that clock says so, not when a timer of ours runs out: a timer only wakes
// the sequencer to ask the clock, and the answer comes back after every event stamped before
// it, so a second press that was slow to arrive still makes a double click. Only the low 32 bits
// of a time count: the X server's time wraps there, about every 49 days.
class ClickSequencer final {
public:
    enum class Button { Left, Right };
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
    bool holding() const { return held_.has_value(); }

private:
    struct Held {
        Button button;
        std::uint64_t time;
        bool released;
    };

    // Milliseconds from `from` to `to` on a clock that wraps at 32 bits; negative when `to` is
    // the earlier.
    static std::int32_t elapsed(std::uint64_t from, std::uint64_t to);

    Report report_;
    int interval_;
    AskTime askTime_;
    std::optional<Held> held_;
    // The first press of a double click had not been released when the second came: its
    // release is swallowed along with it.
    std::optional<Button> swallowRelease_;
    QTimer wakeTimer_;
};

} // namespace quillet
