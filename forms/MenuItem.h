#pragma once

#include <QAction>
#include <QMenu>

// Adds an item to a window's menu under the name the window's design gives it, by which it can be
// found, with the caption it shows and the handler its click runs.
template <typename Window>
QAction* addMenuItem(QMenu* menu, const char* name, const char* caption, Window* window,
                     void (Window::*click)()) {
    QAction* item = menu->addAction(QLatin1String(caption), window, click);
    item->setObjectName(QLatin1String(name));
    return item;
}
