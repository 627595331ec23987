#include "app/Application.h"
#include "app/MessageBox.h"

#include "core/settings/SettingsPlace.h"
#include "core/shell/ErrorText.h"

#include <QFile>

#include "core/presentation/Texts.h"
#include "tray/DesktopNotifyIconService.h"
#include "tray/ImageList.h"
#include "tray/Pictures.h"
#include "tray/QtText.h"
#include "tray/UtilityWindow.h"

#include <QSessionManager>
#include <QWindow>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    Application = this;
    // Minimizing any window minimizes the application, as the tray icon expects.
    installEventFilter(this);
    connect(this, &QGuiApplication::commitDataRequest, this, &TApplication::answerLogOffQuery);
    connect(this, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now)
            lastActive_ = now->window();
    });
}

TApplication::~TApplication() {
    destroyForms();
    Application = nullptr;
}

// An end that came while start-up was still going (a signal while an error box was open, a tray
// that never came) was met by an event loop that has ended since: exec() starts afresh and would
// never hear of it again.
void TApplication::run() {
    looping_ = true;
    if (ending_)
        QMetaObject::invokeMethod(this, &TApplication::endLoop, Qt::QueuedConnection);
    exec();
    looping_ = false;
}

void TApplication::destroyForms() {
    forms_.destroyAll();
}

void TApplication::endSession() {
    ending_ = true;
    // The announcement reaches the hidden windows, so the tray icon removes itself.
    quillet::UtilityWindow::sendToAll(quillet::WM_ENDSESSION, 1);
    // Ends every loop that runs, the box of a start-up error included; until the main loop
    // starts, any box asked for returns at once.
    exit(0);
}

// The desktop's session manager ends the session with a quit sent to the application, which Qt
// would answer by closing every window through its close handler: the Send/Receive window
// would save. A log-off saves nothing.
bool TApplication::event(QEvent* event) {
    if (event->type() == QEvent::Quit) {
        endSession();
        return true;
    }
    return QApplication::event(event);
}

// Qt delivers every event, timer tick, menu command and queued call through here.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return false;
    }
}

void TApplication::showException(std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    quillet::MessageBox::showModal(
        QMessageBox::Critical, title,
        QString::fromLocal8Bit(quillet::errorBoxText(std::move(message))));
}

// exit() rather than quit(): quit() would first try to close every window, and closing the
// Send/Receive window saves its settings, which ending the program must not do.
// A request during start-up (a tray icon refused while the main window is built) ends no loop
// then: the boxes still to come show as usual, and run() ends the main loop as it starts.
void TApplication::terminate() {
    ending_ = true;
    if (looping_)
        QMetaObject::invokeMethod(this, &TApplication::endLoop, Qt::QueuedConnection);
}

void TApplication::endLoop() {
    exit(0);
}

// The desktop asks whether it may end the log-on: every hidden window is asked, and all consent.
void TApplication::answerLogOffQuery(QSessionManager& manager) {
    if (!quillet::UtilityWindow::sendToAll(quillet::WM_QUERYENDSESSION))
        manager.cancel();
}

namespace {

// Windows that the user sees framed: not menus, tooltips or the tray icon's own window.
bool framed(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return (type == Qt::Window || type == Qt::Dialog) &&
           !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

// Windows that the taskbar lists.
bool onTaskbar(const QWidget* window) {
    return window->isVisible() && framed(window);
}

} // namespace

quillet::NotifyIconService& TApplication::notifyIconService() {
    if (!notifyIcons_)
        notifyIcons_ = quillet::makeDesktopNotifyIconService();
    return *notifyIcons_;
}

quillet::IconPictureRef TApplication::applicationIcon() const {
    return quillet::iconPicture(icon_);
}

void TApplication::minimize() {
    if (minimized_)
        return;
    minimized_ = true;
    changingState_ = true;
    for (QWidget* window : topLevelWidgets())
        if (onTaskbar(window)) {
            minimizedWindows_.emplace_back(window);
            if (!window->isMinimized())
                window->showMinimized();
        }
    changingState_ = false;
    if (const quillet::TNotifyEvent handler = onMinimize_)
        handler(this);
}

void TApplication::restore() {
    if (!minimized_)
        return;
    minimized_ = false;
    changingState_ = true;
    for (const QPointer<QWidget>& window : minimizedWindows_)
        if (window && window->isMinimized())
            window->showNormal();
    minimizedWindows_.clear();
    changingState_ = false;
    if (const quillet::TNotifyEvent handler = onRestore_)
        handler(this);
}

// The taskbar shows the application through its visible windows: hiding is taking the minimized
// ones off it, restoring is bringing them back.
void TApplication::showTaskbarWindow(quillet::ShowCommand command) {
    changingState_ = true;
    if (command == quillet::ShowCommand::Hide) {
        for (QWidget* window : topLevelWidgets())
            if (onTaskbar(window) && window->isMinimized()) {
                hiddenWindows_.emplace_back(window);
                window->hide();
            }
    } else {
        for (const QPointer<QWidget>& window : hiddenWindows_)
            if (window)
                window->showNormal();
        hiddenWindows_.clear();
    }
    changingState_ = false;
}

void TApplication::setForegroundTaskbarWindow() {
    bringToFront();
}

void TApplication::showMessageBox(std::string_view text, std::string_view caption) {
    quillet::MessageBox::showModal(QMessageBox::NoIcon, quillet::qtText(caption),
                                   quillet::qtText(text));
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        giveIcon(qobject_cast<QWidget*>(watched));
    if (event->type() == QEvent::WindowStateChange && !changingState_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            if (widget->isMinimized())
                minimize();
            else
                restore();
        }
    }
    return QApplication::eventFilter(watched, event);
}

// The program's icon goes onto each framed window as it is first shown, before the desktop
// maps it. Windows that are never shown (the hidden main window, the tray icon's own window)
// carry none: an application-wide icon would be drawn in every size and sent to the display
// for each of them while the program starts, which held up the tray icon's docking.
void TApplication::giveIcon(QWidget* window) {
    if (window && window->isWindow() && framed(window) &&
        !window->testAttribute(Qt::WA_SetWindowIcon))
        window->setWindowIcon(icon_);
}

void TApplication::bringToFront() {
    QWidget* window = lastActive_;
    if (!window || !window->isVisible() || !window->isEnabled())
        return;
    window->raise();
    window->activateWindow();
}

// Decided once, at the first load, so that loads and saves of one run meet in one file.
quillet::SettingsFile TApplication::settingsFile() const {
    if (!settingsFile_)
        settingsFile_ =
            quillet::settingsFileForProcess(QFile::encodeName(applicationFilePath()).toStdString());
    return *settingsFile_;
}

void showAlreadyRunning() {
    quillet::MessageBox::showModal(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                                   quillet::qtText(quillet::texts::alreadyRunning));
}
