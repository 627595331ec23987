/*
 * Turns a close handler's outcome into an accepted or ignored close event; Application must be set
 * before a handler can fail.
 */
#include "forms/FormsApplication.h"

#include <QCloseEvent>

FormsApplication* Application = nullptr;

bool runCloseHandler(QCloseEvent* event, const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        event->ignore();
        Application->showException(std::current_exception());
        return false;
    }
    event->accept();
    return true;
}
