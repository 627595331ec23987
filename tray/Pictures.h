#pragma once

#include "core/presentation/TrayPictures.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace quillet {

// The sizes in pixels that trays draw their pictures at on a screen of usual density: 16 (X11
// trays, most panels) and 22 (Plasma's and waybar's panels).
inline constexpr int kTrayIconSizes[] = {16, 22};

// A tray picture (16 x 16 logical pixels at its design size) as an icon that draws it sharp at
// whatever pixel size it is asked for: a window at its screen's pixel ratio, and a desktop that
// takes the icon's pictures (a StatusNotifierItem host) in those sizes at the usual density and
// at the screen's. No larger: a host that takes the largest picture scales it down blurred.
QIcon trayIcon(TrayPicture picture);

// The sizes in which desktops ask for the program's own icon.
inline constexpr int kApplicationIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The program's own icon, a quill writing in a speech bubble, drawn `side` pixels square.
QImage applicationIconImage(int side);

// The program's own icon in all those sizes, each drawn when it is asked for.
QIcon applicationIcon();

} // namespace quillet
