/*
 * Sorts tray activations into left presses for the click sequencer and messages reported directly;
 * other reasons are dropped.
 */
#include "tray/TrayActivation.h"

#include "core/shell/TrayMessage.h"

namespace quillet {

void reportActivation(QSystemTrayIcon::ActivationReason reason, std::uint64_t time,
                      ClickSequencer& clicks, const std::function<void(std::intptr_t)>& report) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        clicks.press(ClickSequencer::Button::Left, time);
        break;
    case QSystemTrayIcon::DoubleClick:
        // Some desktops send the activation of the second click first, some only this.
        if (clicks.holding())
            clicks.press(ClickSequencer::Button::Left, time);
        else
            report(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        // A held left press goes out first, keeping the order of the clicks.
        clicks.flush();
        report(WM_RBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace quillet
