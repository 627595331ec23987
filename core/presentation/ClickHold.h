#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace quillet {

// Sits between the mouse on the tray icon and the icon's answers. A press opens a menu that takes
// the pointer, so the second press of a double click would only close that menu: a lone press is
// held for the double-click interval. A double click of the same button within it is reported
// alone (its first press's release too, when that came only after the second press); otherwise
// the held press, and its release if that came meanwhile, are reported when the interval ends or
// when another button is pressed. Reports are the shell's mouse messages (WM_LBUTTONDOWN, ...).
class ClickHold final {
public:
    enum class Button { Left, Right };
    using Report = std::function<void(std::intptr_t mouseMessage)>;
    using Timer = std::function<void(bool run)>; // starts (true) or stops the interval's timer

    ClickHold(Report report, Timer timer) : report_(std::move(report)), timer_(std::move(timer)) {}

    // Where the caller judges double clicks itself.
    void press(Button button);
    void release(Button button);
    void doubleClick(Button button);
    // Where the shell judges them (Windows): one of its mouse messages; any but the buttons' pass
    // straight through.
    void take(std::intptr_t mouseMessage);
    // The interval is up: reports what is held.
    void flush();

    std::optional<Button> held() const {
        return held_ ? std::optional<Button>(held_->button) : std::nullopt;
    }

private:
    struct Held {
        Button button;
        bool released;
    };

    Report report_;
    Timer timer_;
    std::optional<Held> held_;
    std::optional<Button> swallowRelease_;
};

} // namespace quillet
