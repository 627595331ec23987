#pragma once

#include <QIcon>
#include <QObject>
#include <QSize>

#include <vector>

namespace quillet {

// A list of same-sized pictures that menus and the tray icon draw from.
class TImageList final : public QObject {
public:
    explicit TImageList(QObject* owner = nullptr, QSize size = QSize(16, 16));

    QSize size() const { return size_; }
    int count() const { return static_cast<int>(pictures_.size()); }
    void add(const QIcon& picture);
    // Picture `index`; a null icon for an index outside the list.
    QIcon getIcon(int index) const;

private:
    QSize size_;
    std::vector<QIcon> pictures_;
};

} // namespace quillet
