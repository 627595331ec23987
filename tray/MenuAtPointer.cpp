#include "tray/MenuAtPointer.h"

#include <QGuiApplication>

namespace quillet {

bool MenusOpenAtPointer() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace quillet
