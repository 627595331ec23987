#pragma once

#include <QObject>
#include <QPixmap>
#include <QSize>

#include <vector>

namespace quillet {

// A list of same-sized pictures that menus and the tray icon draw from.
class TImageList final : public QObject {
public:
    explicit TImageList(QObject* owner = nullptr, QSize size = QSize(16, 16));

    QSize size() const { return size_; }
    int count() const { return static_cast<int>(pictures_.size()); }
    void add(const QPixmap& picture);
    // Picture `index`; a null pixmap for an index outside the list.
    QPixmap getIcon(int index) const;

private:
    QSize size_;
    std::vector<QPixmap> pictures_;
};

} // namespace quillet
