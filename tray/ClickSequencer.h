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
class ClickSequencer final {
public:
    enum class Button { Left, Right };
    using Report = std::function<void(std::intptr_t mouseMessage)>;

    ClickSequencer(Report report, int doubleClickInterval);

    // Times are the mouse events' own, in milliseconds.
    void press(Button button, std::uint64_t time);
    void release(Button button, std::uint64_t time);
    // Reports the held press now, as when its interval ends.
    void flush();
    bool holding() const { return held_.has_value(); }

private:
    struct Held {
        Button button;
        std::uint64_t time;
        bool released;
    };

    Report report_;
    int interval_;
    std::optional<Held> held_;
    // The first press of a double click had not been released when the second came: its
    // release is swallowed along with it.
    std::optional<Button> swallowRelease_;
    QTimer holdTimer_;
};

} // namespace quillet
