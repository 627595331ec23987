#pragma once

#include "core/net/HandOver.h"

#include <QObject>

// The Qt event loop as the network code needs it. Listener work comes as a queued call and a
// watched socket as a socket notifier, so both also run inside nested loops: an open menu, a
// message box, an input box.
class QtHandOver final : public quillet::HandOver {
public:
    explicit QtHandOver(QObject* mainThreadObject) : target_(mainThreadObject) {}

    void post(std::function<void()> job) override;
    std::unique_ptr<quillet::SocketWatch> watchSocket(const quillet::SocketHandle& socket,
                                                      std::function<void()> onReadable) override;

private:
    QObject* target_;
};
