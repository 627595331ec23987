#pragma once

#include <QIcon>
#include <QPixmap>

namespace quillet {

// The gateway pictures of the tray icon, 16 x 16 on a transparent background: a globe behind a
// computer, offline with a red no-entry mark at the computer's lower left, online with a yellow
// link from the globe down to the computer's base and a green light there.
QPixmap offlinePicture();
QPixmap onlinePicture();

// The program's own icon, in the sizes desktops ask for.
QIcon applicationIcon();

} // namespace quillet
