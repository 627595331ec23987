/*
 * Sets the tray icon's fixed properties and binds its four mouse events to the presenter or the
 * given callbacks.
 */
#include "core/presentation/MainTray.h"

#include <string>

namespace quillet {

void designMainTray(TTrayComp& tray, std::string_view hint) {
    tray.SetVisible(true);
    tray.SetHint(std::string(hint));
    tray.SetHide(true);
    tray.SetRestoreOn(arNone);
    tray.SetPopupMenuOn(arNone);
}

// The handlers keep `presenter` by reference, so it must outlive them; the two openers are moved
// in.
void routeMainTrayMouse(TTrayComp& tray, MainPresenter& presenter, std::function<void()> openLeft,
                        std::function<void()> openRight) {
    tray.SetOnLButtonDblClick([&presenter](void*) { presenter.StatusClick(); });
    tray.SetOnLButtonDown([open = std::move(openLeft)](void*) { open(); });
    tray.SetOnRButtonDblClick([&presenter](void*) { presenter.Exit1Click(); });
    tray.SetOnRButtonDown([open = std::move(openRight)](void*) { open(); });
}

} // namespace quillet
