#pragma once

#include "core/presentation/MainPresenter.h"
#include "core/shell/TrayMouse.h"

namespace quillet {

// The main window's tray icon as the window sets it up, for either system's tray component: shown
// from the start with the program's name as its tip, the program kept off the taskbar, and no
// button that restores the program or opens a menu by itself.
template <typename TrayComp, typename Text> void designMainTray(TrayComp& tray, const Text& hint) {
    tray.SetVisible(true);
    tray.SetHint(hint);
    tray.SetHide(true);
    tray.SetRestoreOn(arNone);
    tray.SetPopupMenuOn(arNone);
}

// The tray's mouse: a left double click asks for the gateway's state, a right double click ends
// the program, and a press of either button opens that button's menu.
template <typename TrayComp, typename OpenLeft, typename OpenRight>
void routeMainTrayMouse(TrayComp& tray, MainPresenter& presenter, OpenLeft openLeft,
                        OpenRight openRight) {
    tray.SetOnLButtonDblClick([&presenter](auto*) { presenter.StatusClick(); });
    tray.SetOnLButtonDown([openLeft](auto*) { openLeft(); });
    tray.SetOnRButtonDblClick([&presenter](auto*) { presenter.Exit1Click(); });
    tray.SetOnRButtonDown([openRight](auto*) { openRight(); });
}

} // namespace quillet
