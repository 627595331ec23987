/*
 * Goes by the platform name's prefix, so "wayland-egl" counts as Wayland too.
 */
#include "tray/MenuAtPointer.h"

#include <QGuiApplication>

namespace quillet {

bool menusOpenAtPointer() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace quillet
