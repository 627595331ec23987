/*
 * Cuts a payload down to its text and sorts it by its leading characters; the views returned point
 * into the caller's bytes, which must outlive them.
 */
#include "core/messaging/Datagram.h"

namespace quillet {

std::string_view textOfDatagram(std::string_view payload) {
    payload = payload.substr(0, maxTextLength);
    // Without a zero byte, find returns npos and substr keeps everything.
    return payload.substr(0, payload.find('\0'));
}

ClassifiedText classify(std::string_view text) {
    if (text.empty())
        return {};
    if (text.front() != '!')
        return {DatagramKind::PlainMessage, text, 0};
    if (text.size() == 1)
        return {DatagramKind::Ignored, {}, 0};
    const char second = text[1];
    if (second >= '0' && second <= '9')
        return {DatagramKind::StateReply, {}, second};
    if (second == 'M')
        return {DatagramKind::SystemMessage, text.substr(2), 0};
    return {DatagramKind::Ignored, {}, 0};
}

} // namespace quillet
