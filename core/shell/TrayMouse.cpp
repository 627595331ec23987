/*
 * Routes a tray callback's mouse number to its handler, called directly, so an exception from it
 * reaches the caller.
 */
#include "core/shell/TrayMouse.h"

namespace quillet {

void dispatchTrayMouse(TrayMouseHandlers& handlers, std::intptr_t mouse) {
    switch (mouse) {
    case WM_LBUTTONDOWN:
        handlers.LButtonDown();
        break;
    case WM_LBUTTONUP:
        handlers.LButtonUp();
        break;
    // Windows sends this in place of the second press, after the first click's down and up.
    case WM_LBUTTONDBLCLK:
        handlers.LButtonDblClick();
        break;
    case WM_RBUTTONDOWN:
        handlers.RButtonDown();
        break;
    case WM_RBUTTONUP:
        handlers.RButtonUp();
        break;
    case WM_RBUTTONDBLCLK:
        handlers.RButtonDblClick();
        break;
    default:
        break;
    }
}

} // namespace quillet
