/*
 * Gives message tests one object that plays the window, the sender and the receiver of state
 * replies. A test sets the boxes and switches, lets the code under test call in through the three
 * interfaces, and then reads the public members to see what arrived.
 */
#pragma once

#include "core/messaging/MessageWindow.h"
#include "core/net/NetError.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quillet::testing {

// The Send/Receive window, its sender and the gateway link as the message logic sees them,
// recording what it is told.
struct Sent {
    std::string text;
    std::string host;
    // Lets a test compare whole lists of sent texts with EXPECT_EQ.
    friend bool operator==(const Sent&, const Sent&) = default;
};

class FakeWindow final : public MessageWindow, public TextSender, public StateReplySink {
public:
    std::string host;
    std::string message;
    std::vector<std::string> log;
    // Empty until a status is set, so a test can tell "not touched" from "set to an empty text".
    std::optional<std::string> status;
    // A count, so showing the window twice would be noticed.
    int shown = 0;
    bool receiveOn = true;
    std::vector<Sent> sent;
    std::vector<std::pair<std::string, char>> replies;
    bool failSends = false;

    std::string hostText() const override { return host; }
    void setHostText(const std::string& h) override { host = h; }
    std::string messageText() const override { return message; }
    void setMessageText(const std::string& m) override { message = m; }
    void addLogLine(const std::string& line) override { log.push_back(line); }
    void setStatusText(const std::string& s) override { status = s; }
    void showAndBringToFront() override { ++shown; }
    bool receiveFlag() const override { return receiveOn; }
    void SendText(const std::string& text, const std::string& to) override {
        // Throws before recording: a failed send leaves no entry in sent.
        if (failSends)
            throw NetError("Socket Error # 101\r\nNetwork is unreachable");
        // An empty text succeeds without an entry, as nothing goes out for it.
        if (!text.empty())
            sent.push_back({text, to});
    }
    void ApplyStateReply(const std::string& sender, char digit) override {
        replies.emplace_back(sender, digit);
    }
};

} // namespace quillet::testing
