#include "tray/ImageList.h"

namespace quillet {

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
