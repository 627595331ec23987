#include "tray/UtilityWindow.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <vector>

namespace quillet {

namespace {

const QEvent::Type postedMessageType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedMessage final : public QEvent {
public:
    explicit PostedMessage(const TMessage& message) : QEvent(postedMessageType), message(message) {}
    TMessage message;
};

// Every live message window, in creation order. All of them live on the main thread.
std::vector<TUtilityWindow*>& liveWindows() {
    static std::vector<TUtilityWindow*> windows;
    return windows;
}

} // namespace

TUtilityWindow::TUtilityWindow(Routine routine) : routine_(std::move(routine)) {
    liveWindows().push_back(this);
}

TUtilityWindow::~TUtilityWindow() {
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

std::intptr_t TUtilityWindow::Send(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    TMessage message{msg, wParam, lParam, 0};
    const Routine routine = routine_;
    routine(message);
    return message.Result;
}

void TUtilityWindow::Post(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    QCoreApplication::postEvent(this, new PostedMessage(TMessage{msg, wParam, lParam, 0}));
}

bool TUtilityWindow::SendToAll(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // A routine may create or destroy windows; walk a copy and skip the ones gone meanwhile.
    const std::vector<TUtilityWindow*> windows = liveWindows();
    bool allAgreed = true;
    for (TUtilityWindow* window : windows) {
        const auto& live = liveWindows();
        if (std::find(live.begin(), live.end(), window) == live.end())
            continue;
        if (window->Send(msg, wParam, lParam) == 0)
            allAgreed = false;
    }
    return allAgreed;
}

bool TUtilityWindow::event(QEvent* event) {
    if (event->type() != postedMessageType)
        return QObject::event(event);
    TMessage message = static_cast<PostedMessage*>(event)->message;
    // The routine may destroy this window; it runs from a copy so nothing of it is touched after.
    const Routine routine = routine_;
    routine(message);
    return true;
}

} // namespace quillet
