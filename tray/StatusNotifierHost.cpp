/*
 * Asks the session bus whether a desktop can show StatusNotifierItems, once or repeatedly until a
 * time limit. The waiting form blocks its thread and probes afresh each round, keeping no state
 * between calls.
 */
#include "tray/StatusNotifierHost.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QThread>

namespace quillet {

namespace {

constexpr std::chrono::milliseconds pollStep{100};

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

} // namespace

bool statusNotifierHostPresent() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcherService))
        return false;
    QDBusInterface watcher(watcherService, QStringLiteral("/StatusNotifierWatcher"), watcherService,
                           bus);
    // A registered watcher is not enough, as it can run with no host; an unreadable property
    // counts as false.
    return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
}

bool waitForStatusNotifierHost(std::chrono::milliseconds patience) {
    if (!QDBusConnection::sessionBus().isConnected())
        return false;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (statusNotifierHostPresent())
            return true;
        // Tested after the probe, so zero patience still asks once; 250 ms asks at about 0, 100,
        // 200 and 300.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        QThread::msleep(static_cast<unsigned long>(pollStep.count()));
    }
}

} // namespace quillet
