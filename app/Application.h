#pragma once

#include "app/QtHandOver.h"
#include "core/shell/FormList.h"
#include "core/shell/TrayPorts.h"
#include "forms/FormsApplication.h"
#include "tray/NotifyIconService.h"
#include "tray/Pictures.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The application object: title, help file, the windows it owns in creation order, the message
// loop, and the one barrier that turns errors leaving any handler into the error box.
class QSessionManager;

class TApplication final : public QApplication,
                           public FormsApplication,
                           public quillet::ApplicationShell {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString title;
    QString helpFileName;

    // Builds a window from what it is given, points the program-wide pointer at it and runs its
    // creation handler. An error from the creation handler is shown and start-up goes on; an
    // error while the window is built leaves this call.
    template <typename Form, typename... Given> void createForm(Form*& reference, Given&&... given);

    // The message loop; returns when the application is told to terminate. An end asked for
    // during start-up, before the loop ran, ends it as soon as it starts.
    void run();
    // Destroys the windows, the last created first.
    void destroyForms();

    // Ends the program as a log-off does: nothing is saved, the windows are torn down. A box
    // open at the time closes, and one asked for afterwards does not stay.
    void endSession();

    bool notify(QObject* receiver, QEvent* event) override;
    bool event(QEvent* event) override;

    // FormsApplication
    void showException(std::exception_ptr error) override;
    quillet::HandOver& mainThreadHandOver() override { return handOver_; }
    void terminate() override;
    void bringToFront() override;
    QString helpFile() const override { return helpFileName; }
    quillet::ApplicationShell& trayShell() override { return *this; }
    quillet::NotifyIconService& notifyIconService() override;
    // Puts the icon elsewhere than in the desktop's notification area (a program that runs
    // without a desktop, such as a benchmark). Must come before the main window is created.
    void useNotifyIconService(std::unique_ptr<quillet::NotifyIconService> service) {
        notifyIcons_ = std::move(service);
    }

    // The program's icon, drawn at each size when a size is asked for.
    const QIcon& icon() const { return icon_; }
    // ApplicationShell; showException and terminate are shared with FormsApplication.
    quillet::IconPictureRef applicationIcon() const override;
    void minimize() override;
    void restore() override;
    void setOnMinimize(quillet::TNotifyEvent handler) override { onMinimize_ = std::move(handler); }
    void setOnRestore(quillet::TNotifyEvent handler) override { onRestore_ = std::move(handler); }
    void showTaskbarWindow(quillet::ShowCommand command) override;
    void setForegroundTaskbarWindow() override;
    void showMessageBox(std::string_view text, std::string_view caption) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    quillet::SettingsFile settingsFile() const override;

private:
    QtHandOver handOver_{this};
    mutable std::optional<quillet::SettingsFile> settingsFile_;
    quillet::FormList forms_{[this](std::exception_ptr error) { showException(error); }};
    QPointer<QWidget> lastActive_;
    // Set once the program is to end; the main loop that has not started yet ends as it starts.
    bool ending_ = false;
    bool looping_ = false;

    void endLoop();
    void answerLogOffQuery(QSessionManager& manager);
    void giveIcon(QWidget* window);

    QIcon icon_ = quillet::applicationIcon();

    // Made when the main window first asks for it, so a refused start touches no tray.
    std::unique_ptr<quillet::NotifyIconService> notifyIcons_;
    bool minimized_ = false;
    bool changingState_ = false;
    // The windows that went down with the application, and those taken off the taskbar.
    std::vector<QPointer<QWidget>> minimizedWindows_;
    std::vector<QPointer<QWidget>> hiddenWindows_;
    quillet::TNotifyEvent onMinimize_;
    quillet::TNotifyEvent onRestore_;
};

template <typename Form, typename... Given>
void TApplication::createForm(Form*& reference, Given&&... given) {
    forms_.runFormCreate(forms_.add(reference, std::forward<Given>(given)...));
}

// Shows the box of a start that another running copy refuses.
void showAlreadyRunning();
