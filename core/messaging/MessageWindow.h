#pragma once

#include <string>

namespace quillet {

// What the message logic needs of the Send/Receive window. Texts are bytes in the system's own
// 8-bit encoding, as the boxes hold and send them; only a log line is UTF-8, because a received
// text is decoded (from UTF-8 or a legacy code page) before it is shown.
class MessageWindow {
public:
    virtual ~MessageWindow() = default;

    virtual std::string hostText() const = 0;
    virtual void setHostText(const std::string& host) = 0;
    virtual std::string messageText() const = 0;
    virtual void setMessageText(const std::string& text) = 0;
    virtual void addLogLine(const std::string& utf8Line) = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // Makes the window visible, puts it on top and brings the application to the foreground.
    virtual void showAndBringToFront() = 0;
    // The Receive check mark of the tray menu: on, a message brings the window up; off, the
    // sender is told that receiving is off.
    virtual bool receiveFlag() const = 0;
};

// The one way out for every datagram of the program.
class TextSender {
public:
    virtual ~TextSender() = default;
    // Sends nothing for an empty text; throws NetError when the send fails.
    virtual void SendText(const std::string& text, const std::string& host) = 0;
};

// Takes the gateway's state replies.
class StateReplySink {
public:
    virtual ~StateReplySink() = default;
    virtual void ApplyStateReply(const std::string& sender, char digit) = 0;
};

} // namespace quillet
