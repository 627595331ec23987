#include "app/Application.h"

#include "core/settings/SettingsPath.h"
#include "core/shell/ErrorText.h"

#include <QFile>

#include <QMessageBox>
#include <QWindow>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    setQuitOnLastWindowClosed(false);
    Application = this;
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
    QMessageBox box(QMessageBox::Critical, Title,
                    QString::fromLocal8Bit(quillet::errorBoxText(std::move(message))),
                    QMessageBox::Ok);
    box.exec();
}

// exit() rather than quit(): quit() would first try to close every window, and closing the
// Send/Receive window saves its settings, which ending the program must not do.
void TApplication::Terminate() {
    exit(0);
}

void TApplication::BringToFront() {
    QWidget* window = lastActive_;
    if (!window || !window->isVisible() || !window->isEnabled())
        return;
    window->raise();
    window->activateWindow();
}

std::string TApplication::SettingsFile() const {
    return quillet::settingsPathFor(QFile::encodeName(applicationFilePath()).toStdString());
}

void showAlreadyRunning() {
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(),
                    QStringLiteral("Tarrow or Quillet already Running"), QMessageBox::Ok);
    box.exec();
}
