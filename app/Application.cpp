#include "app/Application.h"
#include "app/MessageBox.h"

#include "core/settings/SettingsPlace.h"
#include "core/shell/ErrorText.h"

#include <QFile>

#include "tray/DesktopNotifyIconService.h"
#include "tray/Pictures.h"
#include "tray/UtilityWindow.h"

#include <QSessionManager>
#include <QWindow>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    setWindowIcon(quillet::ApplicationIcon());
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
    DestroyForms();
    Application = nullptr;
}

void TApplication::Run() {
    exec();
}

void TApplication::DestroyForms() {
    while (!forms_.empty()) {
        forms_.back().forget();
        forms_.pop_back();
    }
}

void TApplication::EndSession() {
    // The announcement reaches the hidden windows, so the tray icon removes itself.
    quillet::TUtilityWindow::SendToAll(quillet::WM_ENDSESSION, 1);
    if (OnEndSession)
        OnEndSession();
    exit(0);
}

// Qt delivers every event, timer tick, menu command and queued call through here.
bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}

void TApplication::ShowException(std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "Unknown error";
    }
    quillet::TMessageBox::Show(QMessageBox::Critical, Title,
                               QString::fromLocal8Bit(quillet::errorBoxText(std::move(message))));
}

// exit() rather than quit(): quit() would first try to close every window, and closing the
// Send/Receive window saves its settings, which ending the program must not do.
// Queued: the request may come before the loop runs (a tray icon refused while the main window
// is built), and the loop must then end as soon as it starts.
void TApplication::Terminate() {
    QMetaObject::invokeMethod(this, &TApplication::endLoop, Qt::QueuedConnection);
}

void TApplication::endLoop() {
    exit(0);
}

// The desktop asks whether it may end the log-on: every hidden window is asked, and all consent.
void TApplication::answerLogOffQuery(QSessionManager& manager) {
    if (!quillet::TUtilityWindow::SendToAll(quillet::WM_QUERYENDSESSION))
        manager.cancel();
}

namespace {

// Windows that the taskbar lists: not menus, tooltips or the tray icon's own window.
bool onTaskbar(const QWidget* window) {
    const Qt::WindowType type = window->windowType();
    return window->isVisible() && (type == Qt::Window || type == Qt::Dialog) &&
           !window->windowFlags().testFlag(Qt::BypassWindowManagerHint);
}

} // namespace

quillet::TNotifyIconService& TApplication::NotifyIconService() {
    if (!notifyIcons_)
        notifyIcons_ = quillet::MakeDesktopNotifyIconService();
    return *notifyIcons_;
}

QPixmap TApplication::Icon() const {
    return windowIcon().pixmap(16, 16);
}

void TApplication::Minimize() {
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

void TApplication::Restore() {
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
void TApplication::ShowTaskbarWindow(quillet::TShowCommand command) {
    changingState_ = true;
    if (command == quillet::TShowCommand::Hide) {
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

void TApplication::SetForegroundTaskbarWindow() {
    BringToFront();
}

void TApplication::ShowMessageBox(const QString& text, const QString& caption) {
    quillet::TMessageBox::Show(QMessageBox::NoIcon, caption, text);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && !changingState_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->isWindow()) {
            if (widget->isMinimized())
                Minimize();
            else
                Restore();
        }
    }
    return QApplication::eventFilter(watched, event);
}

void TApplication::BringToFront() {
    QWidget* window = lastActive_;
    if (!window || !window->isVisible() || !window->isEnabled())
        return;
    window->raise();
    window->activateWindow();
}

// Decided once, at the first load, so that loads and saves of one run meet in one file.
std::string TApplication::SettingsFile() const {
    if (settingsFile_.empty())
        settingsFile_ =
            quillet::settingsPathForProcess(QFile::encodeName(applicationFilePath()).toStdString());
    return settingsFile_;
}

void showAlreadyRunning() {
    quillet::TMessageBox::Show(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                               QStringLiteral("Tarrow or Quillet already Running"));
}
