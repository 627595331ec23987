#pragma once

#include "core/presentation/TrayPictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quillet {

// A tray picture, 16 x 16 logical pixels, drawn sharp for a screen of the given pixel ratio.
QPixmap trayPixmap(TrayPicture picture, qreal devicePixelRatio);

// The sizes in which desktops ask for the program's own icon.
inline constexpr int kApplicationIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's own icon, a quill writing in a speech bubble, drawn `side` pixels square.
QImage applicationIconImage(int side);

// The program's own icon in all those sizes.
QIcon applicationIcon();

} // namespace quillet
