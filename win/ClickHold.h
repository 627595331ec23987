#pragma once

#include <windows.h>

#include <functional>
#include <optional>

// Sits between the shell's mouse callbacks and the tray icon. A press opens a menu that takes the
// pointer, so the second press of a double click would only close that menu: a lone press is held
// for the double-click time. A double click of the same button within it is reported alone; else
// the held press, and its release if that came meanwhile, are reported when the time is up or when
// the other button is pressed.
class ClickHold final {
public:
    using Report = std::function<void(LPARAM mouseMessage)>;
    using Timer = std::function<void(bool run)>; // starts (true) or stops the hold's timer

    ClickHold(Report report, Timer timer) : report_(std::move(report)), timer_(std::move(timer)) {}

    void take(LPARAM mouseMessage);
    // The double-click time is up: reports what is held.
    void flush();

private:
    struct Held {
        LPARAM press;
        bool released;
    };

    Report report_;
    Timer timer_;
    std::optional<Held> held_;
};
