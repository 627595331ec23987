#pragma once

#include "core/presentation/MainPresenter.h"
#include "core/shell/Traycomp.h"

#include <functional>
#include <string_view>

namespace quillet {

// The main window's tray icon as the window sets it up: shown from the start with the program's
// name as its tip, the program kept off the taskbar, and no button that restores the program or
// opens a menu by itself.
void designMainTray(TTrayComp& tray, std::string_view hint);

// The tray's mouse: a left double click asks for the gateway's state, a right double click ends
// the program, and a press of either button opens that button's menu.
void routeMainTrayMouse(TTrayComp& tray, MainPresenter& presenter, std::function<void()> openLeft,
                        std::function<void()> openRight);

} // namespace quillet
