#include "tray/ImageList.h"

namespace quillet {

TImageList::TImageList(QObject* owner, QSize size) : QObject(owner), size_(size) {}

void TImageList::Add(const QPixmap& picture) {
    pictures_.push_back(picture);
}

QPixmap TImageList::GetIcon(int index) const {
    if (index < 0 || index >= Count())
        return {};
    return pictures_[static_cast<std::size_t>(index)];
}

} // namespace quillet
