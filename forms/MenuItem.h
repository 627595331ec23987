#pragma once

#include <QAction>
#include <QMenu>

#include <utility>

// Adds an item to a window's menu under the name the window's design gives it, by which it can be
// found, with the caption it shows and the handler its click runs.
template <typename Click>
QAction* addMenuItem(QMenu* menu, const char* name, const char* caption, QObject* window,
                     Click click) {
    QAction* item = menu->addAction(QLatin1String(caption), window, std::move(click));
    item->setObjectName(QLatin1String(name));
    return item;
}
