/*
 * Passes settings through to the form's window bounds, list controls and UDP components, keeping
 * no copies, so each getter reads the form's current state.
 */
#include "forms/SndFormSettings.h"

#include "forms/Send.h"

std::int32_t SndFormSettings::top() const {
    return form_.outerBounds().top();
}

std::int32_t SndFormSettings::left() const {
    return form_.outerBounds().left();
}

std::int32_t SndFormSettings::height() const {
    return form_.outerBounds().height();
}

std::int32_t SndFormSettings::width() const {
    return form_.outerBounds().width();
}

// The form takes both coordinates at once, so the other is read back first: with left at 40,
// setTop(10) passes {40, 10}. After setLeft, this relies on outerBounds() already giving the new
// left.
void SndFormSettings::setTop(std::int32_t top) {
    form_.setOuterPosition({form_.outerBounds().left(), top});
}

void SndFormSettings::setLeft(std::int32_t left) {
    form_.setOuterPosition({left, form_.outerBounds().top()});
}

// Size works the same way: the current width goes back in unchanged.
void SndFormSettings::setHeight(std::int32_t height) {
    form_.setOuterSize({form_.outerBounds().width(), height});
}

void SndFormSettings::setWidth(std::int32_t width) {
    form_.setOuterSize({width, form_.outerBounds().height()});
}

// Hands out a reference, so edits act on the control's own list.
quillet::TextList& SndFormSettings::hostList() {
    return form_.hostList_->list();
}

quillet::TextList& SndFormSettings::messageList() {
    return form_.messageList_->list();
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
