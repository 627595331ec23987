/*
 * Joins a tray component to Qt: its records go out to the notification service, while timer ticks
 * and window messages come back to it. Both ways back test the component pointer, so they fall
 * silent once it is detached. A component must be attached before icons are added, since the
 * window in each record is made then.
 */
#include "tray/Traycomp.h"

#include <QCursor>

#include <algorithm>
#include <iterator>

namespace quillet {

QtTrayPlatform::QtTrayPlatform(NotifyIconService& service) : service_(service) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
        if (component_)
            component_->OnAnimation(&timer_);
    });
}

QtTrayPlatform::~QtTrayPlatform() = default;

TNotifyIconData QtTrayPlatform::desktopRecord(const TrayIconRecord& record) const {
    TNotifyIconData data;
    data.cbSize = record.cbSize;
    // Null before the first attach. The services find an icon by this window and uID together, so
    // both must stay the same from add to remove.
    data.hWnd = window_.get();
    data.uID = record.uID;
    data.uFlags = record.uFlags;
    data.uCallbackMessage = record.uCallbackMessage;
    data.hIcon = qtIcon(record.hIcon);
    std::copy(std::begin(record.szTip), std::end(record.szTip), data.szTip);
    return data;
}

// Messages that the service posts after the component has gone find no one to answer.
void QtTrayPlatform::attach(TTrayComp* component) {
    component_ = component;
    // Made once and kept through a detach, so later records still name the same window.
    if (component_ && !window_)
        window_ = std::make_unique<UtilityWindow>([this](TMessage& message) {
            if (component_)
                component_->WindowRoutine(message);
        });
}

bool QtTrayPlatform::addIcon(const TrayIconRecord& record) {
    return service_.add(desktopRecord(record));
}

bool QtTrayPlatform::modifyIcon(const TrayIconRecord& record) {
    return service_.modify(desktopRecord(record));
}

bool QtTrayPlatform::removeIcon(const TrayIconRecord& record) {
    return service_.remove(desktopRecord(record));
}

void QtTrayPlatform::runClock(bool running, int interval) {
    timer_.setInterval(interval);
    if (running)
        timer_.start();
    else
        timer_.stop();
}

void QtTrayPlatform::popUpMenu() {
    // A menu destroyed elsewhere reads as null here; exec returns only when the menu closes.
    if (menu_)
        menu_->exec(QCursor::pos());
}

QtTrayComp::QtTrayComp(QObject* owner, ApplicationShell& application, NotifyIconService& service,
                       bool designing)
    : QObject(owner), QtTrayPlatform(service), TTrayComp(application, *this, designing) {}

} // namespace quillet
