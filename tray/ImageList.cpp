/*
 * Wraps Qt icons as pictures for the tray icon, unwraps them, and keeps an indexed list of them.
 */
#include "tray/ImageList.h"

namespace quillet {

IconPictureRef iconPicture(const QIcon& icon) {
    if (icon.isNull())
        return nullptr;
    return std::make_shared<QtIconPicture>(icon);
}

QIcon qtIcon(const IconPictureRef& picture) {
    if (!picture)
        return {};
    // The cast is unchecked: the picture must really be a QtIconPicture, as those from iconPicture
    // are.
    return static_cast<const QtIconPicture&>(*picture).icon;
}

TImageList::TImageList(QObject* owner, QSize size) : QObject(owner), size_(size) {}

void TImageList::add(const QIcon& picture) {
    pictures_.push_back(picture);
}

QIcon TImageList::getIcon(int index) const {
    if (index < 0 || index >= count())
        return {};
    return pictures_[static_cast<std::size_t>(index)];
}

} // namespace quillet
