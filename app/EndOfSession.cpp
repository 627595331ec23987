/*
 * Brings SIGTERM and SIGHUP into the event loop, where the application can be ended like any other
 * event is handled. The constructor installs the handlers last and the destructor takes them back
 * first, so a signal finds either the default action or a working pipe.
 */
#include "app/EndOfSession.h"

#include "app/Application.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The pipe's write end, for the signal handler; -1 while no handler is installed.
volatile std::sig_atomic_t signalWriteEnd = -1;

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalWriteEnd, &byte, 1);
}

} // namespace

EndOfSession::EndOfSession(TApplication& application) : application_(application) {
    int ends[2];
    // Without a pipe both signals keep the action they had. O_NONBLOCK keeps the handler from
    // blocking on a full pipe and lets the loop in signalled() end once the pipe is empty.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_.reset(ends[0]);
    writeEnd_.reset(ends[1]);
    signalWriteEnd = writeEnd_.get();
    notifier_ = new QSocketNotifier(readEnd_.get(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndOfSession::signalled);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

EndOfSession::~EndOfSession() {
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGHUP, SIG_DFL);
    signalWriteEnd = -1;
    delete notifier_; // before the descriptor it watches is closed
}

void EndOfSession::signalled() {
    char drained[64];
    while (::read(readEnd_.get(), drained, sizeof drained) > 0) {
    }
    application_.endSession();
}
