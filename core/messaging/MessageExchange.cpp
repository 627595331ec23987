/*
 * Connects the window, the sender and the gateway's state sink. A received payload is cut to its
 * text, classified on its raw bytes and only then decoded for display, so the kind never depends
 * on the code page. Plain messages may cause an answer, system messages only show, and state
 * replies go to the sink without touching the window.
 */
#include "core/messaging/MessageExchange.h"

#include "core/messaging/Datagram.h"
#include "core/messaging/VisibleText.h"
#include "core/net/UdpClient.h"
#include "core/text/ReceivedText.h"

namespace quillet {

void MessageExchange::sendButtonClick() {
    const std::string host = window_.hostText();
    const std::string text = window_.messageText();
    // Sending comes first: if it throws, the status is not changed and the typed message is not
    // cleared.
    sender_.SendText(text, host);
    window_.setStatusText(exchange_text::messageSent);
    window_.setMessageText({});
}

void MessageExchange::datagramReceived(const ReceivedDatagram& datagram) {
    const std::string_view text = textOfDatagram(datagram.payload);
    const ClassifiedText classified = classify(text);
    // A text of exactly 512 bytes counts as cut too, since its length alone cannot tell the two
    // cases apart.
    const bool endsCut = text.size() == maxTextLength;
    switch (classified.kind) {
    case DatagramKind::PlainMessage:
        plainMessage(datagram.sender, shown(classified.content, endsCut));
        break;
    case DatagramKind::SystemMessage:
        systemMessage(datagram.sender.toString(), shown(classified.content, endsCut));
        break;
    case DatagramKind::StateReply:
        gateway_.ApplyStateReply(datagram.sender.toString(), classified.stateDigit);
        break;
    case DatagramKind::Empty:
    case DatagramKind::Ignored:
        break;
    }
}

std::string MessageExchange::shown(std::string_view part, bool endsCut) const {
    return visibleText(decodeReceivedText(part, legacyText_, endsCut));
}

// The message is logged and shown whatever its source; only the answer depends on it.
void MessageExchange::plainMessage(Ipv4Address sender, const std::string& shownText) {
    const std::string address = sender.toString();
    window_.addLogLine(address + ": " + shownText);
    window_.setStatusText(exchange_text::messageReceivedFrom + address);
    // The next click on Send thus goes to whoever wrote last.
    window_.setHostText(address);
    // The policy is asked only while receiving is off, so messages that bring up the window use
    // none of the sender's allowance.
    if (window_.receiveFlag())
        window_.showAndBringToFront();
    else if (answers_.mayAnswer(sender))
        sender_.SendText(exchange_text::receiveTurnedOff, address);
}

// Comes to the front whatever the receive flag says, and leaves the host box alone.
void MessageExchange::systemMessage(const std::string& sender, const std::string& shownBody) {
    window_.addLogLine(sender + exchange_text::systemMessageMark + shownBody);
    window_.setStatusText(exchange_text::messageReceivedFrom + sender);
    window_.showAndBringToFront();
}

void sendTextThrough(UdpClient& client, const std::string& text, const std::string& host) {
    // Checked before setHost, so an empty text leaves the client's host unchanged too.
    if (text.empty())
        return;
    client.setHost(host);
    client.send(text);
}

} // namespace quillet
