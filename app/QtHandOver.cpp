#include "app/QtHandOver.h"

#include <QMetaObject>
#include <QScopeGuard>
#include <QSocketNotifier>

#include <memory>
#include <utility>

namespace {

// A socket notifier whose call is never started again while it runs: what the call itself waits
// for in a loop of its own (a message box, say) must not start the next one. The notifier is
// switched off only when that happens, and on again when the call is over, so that the usual call
// costs the event loop nothing more. The call may end the watch; the notifier then goes when the
// call is over.
class NotifierWatch final : public quillet::SocketWatch {
public:
    NotifierWatch(const quillet::SocketHandle& socket, std::function<void()> onReadable)
        : state_(std::make_shared<State>()) {
        state_->onReadable = std::move(onReadable);
        state_->notifier =
            new QSocketNotifier(static_cast<qintptr>(socket.get()), QSocketNotifier::Read);
        QObject::connect(state_->notifier, &QSocketNotifier::activated, state_->notifier,
                         [state = state_] { state->call(); });
    }
    ~NotifierWatch() override {
        if (state_->running)
            state_->ended = true;
        else
            delete state_->notifier;
    }
    NotifierWatch(const NotifierWatch&) = delete;
    NotifierWatch& operator=(const NotifierWatch&) = delete;

private:
    // Shared with the notifier's connection, so that it outlives a watch ended by its own call.
    struct State {
        QSocketNotifier* notifier = nullptr;
        std::function<void()> onReadable;
        bool running = false;
        bool ended = false;

        void call() {
            if (running) {
                notifier->setEnabled(false);
                return;
            }
            running = true;
            // Whatever the call throws on to the application, the watch goes on or ends as told.
            const auto over = qScopeGuard([this] {
                running = false;
                if (ended)
                    notifier->deleteLater();
                else if (!notifier->isEnabled())
                    notifier->setEnabled(true);
            });
            onReadable();
        }
    };

    std::shared_ptr<State> state_;
};

} // namespace

void QtHandOver::post(std::function<void()> job) {
    QMetaObject::invokeMethod(target_, std::move(job), Qt::QueuedConnection);
}

std::unique_ptr<quillet::SocketWatch> QtHandOver::watchSocket(const quillet::SocketHandle& socket,
                                                              std::function<void()> onReadable) {
    return std::make_unique<NotifierWatch>(socket, std::move(onReadable));
}
