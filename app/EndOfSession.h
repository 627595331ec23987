#pragma once

#include "core/settings/FileDescriptor.h"

#include <QObject>

class QSocketNotifier;
class TApplication;

// SIGTERM and SIGHUP end the program as a log-off does. The signal handler only writes a byte to
// a pipe; the event loop picks it up and ends the application on the main thread.
class EndOfSession final : public QObject {
    Q_OBJECT

public:
    explicit EndOfSession(TApplication& application);
    ~EndOfSession() override;

private:
    void signalled();

    TApplication& application_;
    // The pipe's two ends, closed when this goes, after the handlers are taken back.
    quillet::FileDescriptor readEnd_;
    quillet::FileDescriptor writeEnd_;
    QSocketNotifier* notifier_ = nullptr;
};
