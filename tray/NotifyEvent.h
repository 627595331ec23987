#pragma once

#include <functional>

class QObject;

namespace quillet {

// An event handler bound to its object; called with the object that raises the event.
using TNotifyEvent = std::function<void(QObject* sender)>;

// Binds a handler that takes the sender.
template <typename Receiver>
TNotifyEvent bindNotify(Receiver* receiver, void (Receiver::*handler)(QObject*)) {
    return [receiver, handler](QObject* sender) { (receiver->*handler)(sender); };
}

// Binds a handler that ignores the sender.
template <typename Receiver>
TNotifyEvent bindNotify(Receiver* receiver, void (Receiver::*handler)()) {
    return [receiver, handler](QObject*) { (receiver->*handler)(); };
}

} // namespace quillet
