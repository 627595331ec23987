#include "core/messaging/MessageExchange.h"

#include "core/messaging/Datagram.h"
#include "core/messaging/VisibleText.h"
#include "core/net/UdpClient.h"

namespace quillet {

void MessageExchange::sendButtonClick() {
    const std::string host = window_.hostText();
    const std::string text = window_.messageText();
    sender_.SendText(text, host);
    window_.setStatusText(exchange_text::messageSent);
    window_.setMessageText({});
}

void MessageExchange::datagramReceived(const ReceivedDatagram& datagram) {
    const std::string_view text = textOfDatagram(datagram.payload);
    const ClassifiedText classified = classify(text);
    switch (classified.kind) {
    case DatagramKind::PlainMessage:
        plainMessage(datagram.sender.toString(), classified.content);
        break;
    case DatagramKind::SystemMessage:
        systemMessage(datagram.sender.toString(), classified.content);
        break;
    case DatagramKind::StateReply:
        gateway_.ApplyStateReply(datagram.sender.toString(), classified.stateDigit);
        break;
    case DatagramKind::Empty:
    case DatagramKind::Ignored:
        break;
    }
}

void MessageExchange::plainMessage(const std::string& sender, std::string_view text) {
    window_.addLogLine(sender + ": " + visibleText(text));
    window_.setStatusText(exchange_text::messageReceivedFrom + sender);
    window_.setHostText(sender);
    if (window_.receiveFlag())
        window_.showAndBringToFront();
    else
        sender_.SendText(exchange_text::receiveTurnedOff, sender);
}

void MessageExchange::systemMessage(const std::string& sender, std::string_view body) {
    window_.addLogLine(sender + exchange_text::systemMessageMark + visibleText(body));
    window_.setStatusText(exchange_text::messageReceivedFrom + sender);
    window_.showAndBringToFront();
}

void sendTextThrough(UdpClient& client, const std::string& text, const std::string& host) {
    if (text.empty())
        return;
    client.setHost(host);
    client.send(text);
}

} // namespace quillet
