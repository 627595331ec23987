/*
 * Reads and writes the form's outer rectangle one value at a time, and hands its lists and ports
 * straight through. A setter fetches the current bounds, changes one value and writes the whole
 * rectangle back, so it keeps no state between calls.
 */
#include "win/SndFormSettings.h"

#include "win/Send.h"

std::int32_t SndFormSettings::top() const {
    return form_.outerBounds().top;
}

std::int32_t SndFormSettings::left() const {
    return form_.outerBounds().left;
}

std::int32_t SndFormSettings::height() const {
    const RECT bounds = form_.outerBounds();
    return bounds.bottom - bounds.top;
}

std::int32_t SndFormSettings::width() const {
    const RECT bounds = form_.outerBounds();
    return bounds.right - bounds.left;
}

void SndFormSettings::setTop(std::int32_t top) {
    RECT bounds = form_.outerBounds();
    // Shifts both edges, so the height stays: bounds 100 to 400 with a new top of 150 become 150
    // to 450.
    OffsetRect(&bounds, 0, top - bounds.top);
    form_.setOuterBounds(bounds);
}

void SndFormSettings::setLeft(std::int32_t left) {
    RECT bounds = form_.outerBounds();
    OffsetRect(&bounds, left - bounds.left, 0);
    form_.setOuterBounds(bounds);
}

void SndFormSettings::setHeight(std::int32_t height) {
    RECT bounds = form_.outerBounds();
    // The top edge stays and the bottom follows: top 100 and height 300 give bottom 400.
    bounds.bottom = bounds.top + height;
    form_.setOuterBounds(bounds);
}

void SndFormSettings::setWidth(std::int32_t width) {
    RECT bounds = form_.outerBounds();
    bounds.right = bounds.left + width;
    form_.setOuterBounds(bounds);
}

quillet::TextList& SndFormSettings::hostList() {
    // A reference, not a copy: what the caller changes is the form's own list.
    return form_.hostList().list();
}

quillet::TextList& SndFormSettings::messageList() {
    return form_.messageList().list();
}

std::int32_t SndFormSettings::clientPort() const {
    return form_.IdUDPClient1->port();
}

void SndFormSettings::setClientPort(std::int32_t port) {
    form_.IdUDPClient1->setPort(port);
}

void SndFormSettings::setServerPort(std::int32_t port) {
    form_.IdUDPServer1->setDefaultPort(port);
}
