#pragma once

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quillet {

// The mouse action on the icon that restores the application or pops up the menu.
enum TTrayCompButtonClick : std::uint8_t {
    arLeftClick,
    arLeftDblClick,
    arLeftClickUp,
    arRightClick,
    arRightDblClick,
    arRightClickUp,
    arNone
};

#ifndef _WIN32
// Mouse actions as the shell reports them in the LParam of the icon's callback message, with
// the numbers and names that Windows gives them.
inline constexpr std::intptr_t WM_MOUSEMOVE = 512;
inline constexpr std::intptr_t WM_LBUTTONDOWN = 513;
inline constexpr std::intptr_t WM_LBUTTONUP = 514;
inline constexpr std::intptr_t WM_LBUTTONDBLCLK = 515;
inline constexpr std::intptr_t WM_RBUTTONDOWN = 516;
inline constexpr std::intptr_t WM_RBUTTONUP = 517;
inline constexpr std::intptr_t WM_RBUTTONDBLCLK = 518;
#endif

// The tray component's handlers of the mouse actions that the shell reports.
class TrayMouseHandlers {
public:
    virtual void LButtonDown() = 0;
    virtual void LButtonUp() = 0;
    virtual void LButtonDblClick() = 0;
    virtual void RButtonDown() = 0;
    virtual void RButtonUp() = 0;
    virtual void RButtonDblClick() = 0;

protected:
    ~TrayMouseHandlers() = default;
};

// Calls the handler of one callback's mouse action; anything else (a move, the middle button)
// is ignored.
void dispatchTrayMouse(TrayMouseHandlers& handlers, std::intptr_t mouse);

// How a component answers a mouse action: it restores the application if that is the action
// set to restore it, pops up its menu if that is the menu's action, and then calls the action's
// event handler. The handler called is the one bound when the action arrived, so one that
// rebinds its own event while it runs is not cut off.
template <typename Component, typename Event>
void answerTrayMouse(Component& component, TTrayCompButtonClick action, const Event& event) {
    const Event handler = event;
    if (component.RestoreOn() == action)
        component.Restore();
    if (component.PopupMenuOn() == action)
        component.ShowMenu();
    if (handler)
        handler(&component);
}

} // namespace quillet
