#pragma once

namespace quillet {

// Whether the program can open a menu of its own where the pointer is. Wayland tells a program
// neither where the pointer is on the screen nor lets it open a popup without a parent window
// that has just had input, so a menu opened from the tray there becomes an ordinary window.
bool menusOpenAtPointer();

} // namespace quillet
