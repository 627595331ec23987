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
std::vector<UtilityWindow*>& liveWindows() {
    static std::vector<UtilityWindow*> windows;
    return windows;
}

} // namespace

UtilityWindow::UtilityWindow(Routine routine) : routine_(std::move(routine)) {
    liveWindows().push_back(this);
}

UtilityWindow::~UtilityWindow() {
    auto& windows = liveWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

std::intptr_t UtilityWindow::send(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    TMessage message{msg, wParam, lParam, 0};
    const Routine routine = routine_;
    routine(message);
    return message.Result;
}

void UtilityWindow::post(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    QCoreApplication::postEvent(this, new PostedMessage(TMessage{msg, wParam, lParam, 0}));
}

bool UtilityWindow::sendToAll(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t lParam) {
    // A routine may create or destroy windows; walk a copy and skip the ones gone meanwhile.
    const std::vector<UtilityWindow*> windows = liveWindows();
    bool allAgreed = true;
    for (UtilityWindow* window : windows) {
        const auto& live = liveWindows();
        if (std::find(live.begin(), live.end(), window) == live.end())
            continue;
        if (window->send(msg, wParam, lParam) == 0)
            allAgreed = false;
    }
    return allAgreed;
}

bool UtilityWindow::event(QEvent* event) {
    if (event->type() != postedMessageType)
        return QObject::event(event);
    TMessage message = static_cast<PostedMessage*>(event)->message;
    // The routine may destroy this window; it runs from a copy so nothing of it is touched after.
    const Routine routine = routine_;
    routine(message);
    return true;
}

} // namespace quillet
