#pragma once

#include "app/QtHandOver.h"
#include "forms/FormsApplication.h"
#include "tray/ApplicationShell.h"
#include "tray/NotifyIconService.h"

#include <QApplication>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

// The application object: title, help file, the windows it owns in creation order, the message
// loop, and the one barrier that turns errors leaving any handler into the error box.
class QSessionManager;

class TApplication final : public QApplication,
                           public FormsApplication,
                           public quillet::TApplicationShell {
    Q_OBJECT

public:
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    QString Title;
    QString HelpFileName;
    bool ShowMainForm = true;

    // Builds a window, points the program-wide pointer at it and runs its creation handler. An
    // error from the creation handler is shown and start-up goes on; an error while the window is
    // built leaves this call.
    template <typename Form> void CreateForm(Form*& reference);

    // The message loop; returns when the application is told to terminate.
    void Run();
    // Destroys the windows, the last created first.
    void DestroyForms();

    // Ends the program as a log-off does: nothing is saved, the windows are torn down.
    void EndSession();
    std::function<void()> OnEndSession;

    bool notify(QObject* receiver, QEvent* event) override;

    // FormsApplication
    void ShowException(std::exception_ptr error) override;
    quillet::HandOver& MainThreadHandOver() override { return handOver_; }
    void Terminate() override;
    void BringToFront() override;
    QString HelpFile() const override { return HelpFileName; }
    quillet::TApplicationShell& TrayShell() override { return *this; }
    quillet::TNotifyIconService& NotifyIconService() override;
    // Puts the icon elsewhere than in the desktop's notification area (a program that runs
    // without a desktop, such as a benchmark). Must come before the main window is created.
    void UseNotifyIconService(std::unique_ptr<quillet::TNotifyIconService> service) {
        notifyIcons_ = std::move(service);
    }

    // TApplicationShell; ShowException and Terminate are shared with FormsApplication.
    QPixmap Icon() const override;
    void Minimize() override;
    void Restore() override;
    void SetOnMinimize(quillet::TNotifyEvent handler) override { onMinimize_ = std::move(handler); }
    void SetOnRestore(quillet::TNotifyEvent handler) override { onRestore_ = std::move(handler); }
    void ShowTaskbarWindow(quillet::TShowCommand command) override;
    void SetForegroundTaskbarWindow() override;
    void ShowMessageBox(const QString& text, const QString& caption) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::string SettingsFile() const override;

private:
    struct OwnedForm {
        std::unique_ptr<QWidget> form;
        std::function<void()> forget; // clears the program-wide pointer
    };

    QtHandOver handOver_{this};
    mutable std::string settingsFile_;
    std::vector<OwnedForm> forms_;
    QPointer<QWidget> lastActive_;

    void endLoop();
    void answerLogOffQuery(QSessionManager& manager);

    // Made when the main window first asks for it, so a refused start touches no tray.
    std::unique_ptr<quillet::TNotifyIconService> notifyIcons_;
    bool minimized_ = false;
    bool changingState_ = false;
    // The windows that went down with the application, and those taken off the taskbar.
    std::vector<QPointer<QWidget>> minimizedWindows_;
    std::vector<QPointer<QWidget>> hiddenWindows_;
    quillet::TNotifyEvent onMinimize_;
    quillet::TNotifyEvent onRestore_;
};

template <typename Form> void TApplication::CreateForm(Form*& reference) {
    auto form = std::make_unique<Form>();
    reference = form.get();
    forms_.push_back({std::move(form), [&reference] { reference = nullptr; }});
    if constexpr (requires { reference->FormCreate(); }) {
        try {
            reference->FormCreate();
        } catch (...) {
            ShowException(std::current_exception());
        }
    }
}

// Shows the box of a start that another running copy refuses.
void showAlreadyRunning();
