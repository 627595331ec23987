/*
 * Gives the form tests an application object that records errors, a free UDP port and a bounded
 * wait. Posted jobs run only when the event loop turns, which waitUntil does while it waits.
 */
#include "FormsFixture.h"

#include "core/shell/ErrorText.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

RecordingApplication::RecordingApplication(std::string settingsFile)
    : settingsPath(std::move(settingsFile)) {
    Application = this;
}

RecordingApplication::~RecordingApplication() {
    Application = nullptr;
}

void RecordingApplication::showException(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        errors.push_back(quillet::errorBoxText(e.what()));
    }
    // The error is recorded first, so the callback already sees it. Emptying whileShown before the
    // call keeps an error raised inside the callback from running it again.
    if (auto open = std::exchange(whileShown, nullptr))
        open();
}

void RecordingApplication::post(std::function<void()> job) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(job), Qt::QueuedConnection);
}

int freeUdpPort() {
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    // The port stays zero, which makes bind pick a free one; getsockname then reads it back.
    address.sin_family = AF_INET;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

bool waitUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(5000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    // Asked once more, so a condition met in the last pass still counts.
    return done();
}
