#pragma once

#include "core/net/HandOver.h"
#include "forms/FormsApplication.h"
#include "tests/tray/FakeApplicationShell.h"
#include "tests/tray/FakeNotifyIconService.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

// Stands in for the application object: errors are recorded instead of shown, and hand-overs
// are queued calls into the test's event loop.
class RecordingApplication final : public FormsApplication, public quillet::HandOver {
public:
    explicit RecordingApplication(std::string settingsFile);
    ~RecordingApplication() override;

    std::vector<std::string> errors;
    int terminateRequests = 0;
    std::string settingsFile;
    FakeApplicationShell trayShell;
    FakeNotifyIconService notifyIcons;

    void ShowException(std::exception_ptr error) override;
    quillet::HandOver& MainThreadHandOver() override { return *this; }
    void Terminate() override { ++terminateRequests; }
    void BringToFront() override {}
    QString HelpFile() const override { return QStringLiteral("Quillet.html"); }
    std::string SettingsFile() const override { return settingsFile; }
    quillet::TApplicationShell& TrayShell() override { return trayShell; }
    quillet::TNotifyIconService& NotifyIconService() override { return notifyIcons; }
    void post(std::function<void()> job) override;
};

// A port that nothing on loopback holds right now.
int freeUdpPort();

// Runs the event loop until `done` holds or five seconds pass; returns `done()`.
bool waitUntil(const std::function<bool()>& done);
