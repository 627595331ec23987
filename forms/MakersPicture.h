#pragma once

#include <QPixmap>

// The maker's picture of the About window, 200 x 138, drawn here.
QPixmap makersPicture();
