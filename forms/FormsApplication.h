#pragma once

#include "core/settings/SettingsFile.h"

#include <exception>
#include <functional>
#include <string>

class QCloseEvent;
class QString;
namespace quillet {
class HandOver;
class ApplicationShell;
class NotifyIconService;
} // namespace quillet

// What the windows need of the application object. The application in app/ provides it.
class FormsApplication {
public:
    virtual ~FormsApplication() = default;

    // The error box: the exception's message, captioned with the application's title.
    virtual void showException(std::exception_ptr error) = 0;
    // Runs listener work on the main thread.
    virtual quillet::HandOver& mainThreadHandOver() = 0;
    // Asks the message loop to end once it reaches the request.
    virtual void terminate() = 0;
    // Brings the most recently active window of the program to the foreground, if it is visible
    // and enabled.
    virtual void bringToFront() = 0;
    virtual QString helpFile() const = 0;
    // The application object as the tray icon sees it, and the desktop's notification area.
    virtual quillet::ApplicationShell& trayShell() = 0;
    virtual quillet::NotifyIconService& notifyIconService() = 0;
    // The settings file: beside the executable, named after it, or the user's own.
    virtual quillet::SettingsFile settingsFile() const = 0;
};

// The program's one application object.
extern FormsApplication* Application;

// Runs a window's close handler. An error from it goes to the error box and the window stays
// open; answers whether the close goes on.
bool runCloseHandler(QCloseEvent* event, const std::function<void()>& handler);
