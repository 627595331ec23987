/*
 * Turns one shell callback into a mouse action, a keyboard click or nothing, remembering the last
 * accepted selection and an answered right press between calls.
 */
#include "win/TrayKeys.h"

#include <windowsx.h>

TrayKeys::Outcome TrayKeys::take(LPARAM lParam, WPARAM wParam, DWORD now, DWORD doubleClickTime,
                                 bool anchored) {
    const UINT event = LOWORD(lParam);
    const auto anchor = [&]() -> std::optional<POINT> {
        if (!anchored)
            return std::nullopt;
        return POINT{GET_X_LPARAM(wParam), GET_Y_LPARAM(wParam)};
    };
    switch (event) {
    case NIN_SELECT:
        return {};
    case NIN_KEYSELECT:
        // Unsigned subtraction survives the tick count's wrap: from 0xFFFFFFFB to 5 is 10. A
        // dropped repeat leaves lastSelect_ alone, so the span runs from the accepted one.
        if (lastSelect_ && now - *lastSelect_ < doubleClickTime)
            return {};
        lastSelect_ = now;
        return {std::nullopt, Click{false, anchor()}};
    case WM_CONTEXTMENU:
        if (rightClickAnswered_) {
            rightClickAnswered_ = false;
            return {};
        }
        return {std::nullopt, Click{true, anchor()}};
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // Stays set until the next WM_CONTEXTMENU uses it up.
        rightClickAnswered_ = true;
        break;
    default:
        break;
    }
    return {static_cast<LPARAM>(event), std::nullopt};
}
