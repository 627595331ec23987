#include "tray/TrayActivation.h"

#include "tray/TrayMessage.h"

namespace quillet {

void ReportActivation(QSystemTrayIcon::ActivationReason reason, std::uint64_t time,
                      TClickSequencer& clicks, const std::function<void(std::intptr_t)>& report) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        clicks.Press(TClickSequencer::Button::Left, time);
        break;
    case QSystemTrayIcon::DoubleClick:
        // Some desktops send the activation of the second click first, some only this.
        if (clicks.Holding())
            clicks.Press(TClickSequencer::Button::Left, time);
        else
            report(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        clicks.Flush();
        report(WM_RBUTTONDOWN);
        break;
    default:
        break;
    }
}

} // namespace quillet
