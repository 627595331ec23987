#pragma once

#include "core/net/HandOver.h"
#include "forms/FormsApplication.h"
#include "tests/tray/FakeApplicationShell.h"
#include "tests/tray/FakeNotifyIconService.h"

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Stands in for the application object: errors are recorded instead of shown, and hand-overs
// are queued calls into the test's event loop.
class RecordingApplication final : public FormsApplication, public quillet::HandOver {
public:
    explicit RecordingApplication(std::string settingsFile);
    ~RecordingApplication() override;

    std::vector<std::string> errors;
    // Runs while the next error box is open, as the box's own event loop would run.
    std::function<void()> whileShown;
    int terminateRequests = 0;
    std::string settingsPath;
    FakeApplicationShell shell;
    FakeNotifyIconService notifyIcons;

    void showException(std::exception_ptr error) override;
    quillet::HandOver& mainThreadHandOver() override { return *this; }
    void terminate() override { ++terminateRequests; }
    void bringToFront() override {}
    QString helpFile() const override { return QStringLiteral("Quillet.html"); }
    quillet::SettingsFile settingsFile() const override { return settingsPath; }
    quillet::ApplicationShell& trayShell() override { return shell; }
    quillet::NotifyIconService& notifyIconService() override { return notifyIcons; }
    void post(std::function<void()> job) override;
};

// A window's control, found by its name as the window's design gives it.
template <typename Control> Control* control(const QObject* window, const char* name) {
    auto* found = window->findChild<Control*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("the window has no control named ") + name);
    return found;
}

// A port that nothing on loopback holds right now.
int freeUdpPort();

// Runs the event loop until `done` holds or five seconds pass; returns `done()`.
bool waitUntil(const std::function<bool()>& done);
