#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quillet {

// The gateway pictures of the tray icon, 16 x 16 on a transparent background: a globe behind a
// computer, offline with a red no-entry mark at the computer's lower left, online with a yellow
// link from the globe down to the computer's base and a green light there.
QPixmap offlinePicture();
QPixmap onlinePicture();

// The sizes in which desktops ask for the program's own icon.
inline constexpr int kApplicationIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's own icon, a quill writing in a speech bubble, drawn `side` pixels square.
QImage applicationIconImage(int side);

// The program's own icon in all those sizes.
QIcon applicationIcon();

} // namespace quillet
