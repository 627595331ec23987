#pragma once

#include "core/shell/TrayMessage.h"

#include <QObject>

#include <functional>

namespace quillet {

// A hidden window that only receives messages: each one, sent or posted, reaches its routine.
// The notification-icon service posts its callbacks here, so they arrive through the event loop
// after the mouse event that caused them has been handled, never inside it.
class UtilityWindow final : public QObject {
public:
    using Routine = std::function<void(TMessage&)>;

    explicit UtilityWindow(Routine routine);
    ~UtilityWindow() override;

    // Delivers the message at once and gives back the routine's answer.
    std::intptr_t send(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);
    // Queues the message for the event loop; a window destroyed before then never gets it.
    void post(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

    // Sends the message to every message window of the program, as the system does when the user
    // logs off. The answers are combined with "and": true only if every window answered nonzero.
    static bool sendToAll(std::uint32_t msg, std::uintptr_t wParam = 0, std::intptr_t lParam = 0);

protected:
    bool event(QEvent* event) override;

private:
    Routine routine_;
};

} // namespace quillet
