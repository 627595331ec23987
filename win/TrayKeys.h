#pragma once

#include <windows.h>

#include <shellapi.h>

#include <optional>

// Sorts the shell's callbacks for the tray icon. From version 4 of the callbacks on, LParam's low
// word is the event and WParam the icon's place on the screen. Mouse actions go on as before. A
// selection from the keyboard, Enter or Space (NIN_KEYSELECT), is a left click, and Shift+F10 or
// the menu key (WM_CONTEXTMENU) a right click, so that each opens the menu its click opens. The
// shell follows a click of the mouse with a selection (NIN_SELECT) or a context menu of its own,
// which are dropped: the click has been answered. Enter may select twice at once; a second
// selection within the double-click time is the same one.
class TrayKeys final {
public:
    struct Click {
        bool right = false;
        std::optional<POINT> anchor; // where the icon is, when the shell says
    };
    struct Outcome {
        std::optional<LPARAM> mouse; // a mouse action for the click hold
        std::optional<Click> key;    // a click made with the keyboard
    };

    // `anchored`: the shell speaks version 4, whose WParam is the icon's place.
    Outcome take(LPARAM lParam, WPARAM wParam, DWORD now, DWORD doubleClickTime, bool anchored);

private:
    bool rightClickAnswered_ = false;
    std::optional<DWORD> lastSelect_;
};
