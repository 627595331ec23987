#pragma once

#include "tray/ApplicationShell.h"

#include <QObject>
#include <QPixmap>
#include <QString>

#include <string>
#include <vector>

// An application object that records what the tray icon asks of it, in order.
class FakeApplicationShell final : public QObject, public quillet::TApplicationShell {
public:
    FakeApplicationShell() : icon_(16, 16) { icon_.fill(Qt::blue); }

    QPixmap Icon() const override { return icon_; }

    void Minimize() override {
        if (minimized)
            return;
        minimized = true;
        log.push_back("minimize");
        if (onMinimize)
            onMinimize(this);
    }
    void Restore() override {
        if (!minimized)
            return;
        minimized = false;
        log.push_back("restore");
        if (onRestore)
            onRestore(this);
    }
    void SetOnMinimize(quillet::TNotifyEvent handler) override { onMinimize = std::move(handler); }
    void SetOnRestore(quillet::TNotifyEvent handler) override { onRestore = std::move(handler); }

    void ShowTaskbarWindow(quillet::TShowCommand command) override {
        log.push_back(command == quillet::TShowCommand::Hide ? "taskbar hide" : "taskbar restore");
    }
    void SetForegroundTaskbarWindow() override { log.push_back("taskbar foreground"); }
    void Terminate() override { log.push_back("terminate"); }
    void ShowException(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log.push_back(std::string("error box: ") + e.what());
        }
    }
    void ShowMessageBox(const QString& text, const QString& caption) override {
        log.push_back("message box: " + text.toStdString() + " / " + caption.toStdString());
    }

    qint64 iconKey() const { return icon_.cacheKey(); }

    bool minimized = false;
    quillet::TNotifyEvent onMinimize;
    quillet::TNotifyEvent onRestore;
    std::vector<std::string> log;

private:
    QPixmap icon_;
};
