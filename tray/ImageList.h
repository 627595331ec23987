#pragma once

#include "core/shell/TrayPorts.h"

#include <QIcon>
#include <QObject>
#include <QSize>

#include <vector>

namespace quillet {

// A Qt icon as the tray icon keeps it.
struct QtIconPicture final : IconPicture {
    explicit QtIconPicture(QIcon icon) : icon(std::move(icon)) {}
    QIcon icon;
};

// The picture of an icon; none for a null icon.
IconPictureRef iconPicture(const QIcon& icon);
// The icon of a picture made by iconPicture; a null icon for none.
QIcon qtIcon(const IconPictureRef& picture);

// A list of same-sized pictures that menus and the tray icon draw from.
class TImageList final : public QObject, public TrayIconList {
public:
    explicit TImageList(QObject* owner = nullptr, QSize size = QSize(16, 16));

    QSize size() const { return size_; }
    int count() const override { return static_cast<int>(pictures_.size()); }
    void add(const QIcon& picture);
    // Picture `index`; a null icon for an index outside the list.
    QIcon getIcon(int index) const;
    IconPictureRef picture(int index) const override { return iconPicture(getIcon(index)); }

private:
    QSize size_;
    std::vector<QIcon> pictures_;
};

} // namespace quillet
