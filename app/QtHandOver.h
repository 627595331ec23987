#pragma once

#include "core/net/HandOver.h"

#include <QObject>

// Hands listener work to the main thread as a queued call into its event loop, so it also runs
// inside nested loops: an open menu, a message box, an input box.
class QtHandOver final : public quillet::HandOver {
public:
    explicit QtHandOver(QObject* mainThreadObject) : target_(mainThreadObject) {}

    void post(std::function<void()> job) override;

private:
    QObject* target_;
};
