#pragma once

#include "tray/ApplicationShell.h"

#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>

#include <string>
#include <vector>

// An application object that records what the tray icon asks of it, in order.
class FakeApplicationShell final : public QObject, public quillet::ApplicationShell {
public:
    FakeApplicationShell() {
        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        icon_ = QIcon(blue);
    }

    QIcon icon() const override { return icon_; }

    void minimize() override {
        if (minimized)
            return;
        minimized = true;
        log.push_back("minimize");
        if (onMinimize)
            onMinimize(this);
    }
    void restore() override {
        if (!minimized)
            return;
        minimized = false;
        log.push_back("restore");
        if (onRestore)
            onRestore(this);
    }
    void setOnMinimize(quillet::TNotifyEvent handler) override { onMinimize = std::move(handler); }
    void setOnRestore(quillet::TNotifyEvent handler) override { onRestore = std::move(handler); }

    void showTaskbarWindow(quillet::ShowCommand command) override {
        log.push_back(command == quillet::ShowCommand::Hide ? "taskbar hide" : "taskbar restore");
    }
    void setForegroundTaskbarWindow() override { log.push_back("taskbar foreground"); }
    void terminate() override { log.push_back("terminate"); }
    void showException(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log.push_back(std::string("error box: ") + e.what());
        }
    }
    void showMessageBox(const QString& text, const QString& caption) override {
        log.push_back("message box: " + text.toStdString() + " / " + caption.toStdString());
    }

    qint64 iconKey() const { return icon_.cacheKey(); }

    bool minimized = false;
    quillet::TNotifyEvent onMinimize;
    quillet::TNotifyEvent onRestore;
    std::vector<std::string> log;

private:
    QIcon icon_;
};
