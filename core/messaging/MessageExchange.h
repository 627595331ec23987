#pragma once

#include "core/messaging/AnswerPolicy.h"
#include "core/messaging/MessageWindow.h"
#include "core/net/ReceivedDatagram.h"
#include "core/text/CodePage.h"

#include <string>
#include <utility>

namespace quillet {

class UdpClient;

namespace exchange_text {
inline constexpr const char* messageSent = "Message Sent";
inline constexpr const char* messageReceivedFrom = "Message Received from ";
inline constexpr const char* systemMessageMark = ": System Message >>";
inline constexpr const char* receiveTurnedOff = "!M Receive turned off";
} // namespace exchange_text

// The Send/Receive window's message logic: the Send button and the receive handler. Received
// texts are shown as UTF-8, or in `legacyText` when they are no UTF-8 (see decodeReceivedText).
// `answers` decides which plain messages draw the automatic answer while receiving is off.
class MessageExchange final {
public:
    MessageExchange(MessageWindow& window, TextSender& sender, StateReplySink& gateway,
                    const CodePage& legacyText, AnswerPolicy answers = AnswerPolicy{})
        : window_(window), sender_(sender), gateway_(gateway), legacyText_(legacyText),
          answers_(std::move(answers)) {}

    // Sends the message box's text to the host box's host. A failed send throws and leaves both
    // boxes and the status text as they were.
    void sendButtonClick();

    // Handles one received datagram on the main thread.
    void datagramReceived(const ReceivedDatagram& datagram);

private:
    void plainMessage(Ipv4Address sender, const std::string& shownText);
    void systemMessage(const std::string& sender, const std::string& shownBody);
    // What the log shows of `part`, the whole text or its end; `endsCut`: the receiver cut it.
    std::string shown(std::string_view part, bool endsCut) const;

    MessageWindow& window_;
    TextSender& sender_;
    StateReplySink& gateway_;
    const CodePage& legacyText_;
    AnswerPolicy answers_;
};

// Sends `text` to `host` at the client's port; an empty text sends nothing.
void sendTextThrough(UdpClient& client, const std::string& text, const std::string& host);

} // namespace quillet
