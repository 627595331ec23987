#pragma once

#include "tray/NotifyEvent.h"

#include <QPixmap>

#include <exception>

class QString;

namespace quillet {

// How the taskbar window is to be shown.
enum class ShowCommand { Hide = 0, Restore = 9 };

// What the tray icon needs of the application object.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;

    // The application's own icon.
    virtual QIcon icon() const = 0;

    // Each does nothing when the application is in that state already; otherwise it changes the
    // state and then calls the handler of the matching notification.
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // Each notification holds one handler; setting one replaces the one before.
    virtual void setOnMinimize(TNotifyEvent handler) = 0;
    virtual void setOnRestore(TNotifyEvent handler) = 0;

    // The window through which the application appears in the taskbar.
    virtual void showTaskbarWindow(ShowCommand command) = 0;
    virtual void setForegroundTaskbarWindow() = 0;

    // Asks the message loop to end once it reaches the request.
    virtual void terminate() = 0;
    // The error box.
    virtual void showException(std::exception_ptr error) = 0;
    // A modal box with the text, the caption and one OK button, owned by the application.
    virtual void showMessageBox(const QString& text, const QString& caption) = 0;
};

} // namespace quillet
