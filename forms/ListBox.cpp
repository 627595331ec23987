/*
 * Keeps a combo box's items in step with a list: adding or removing the current text refills the
 * box only if the list changed, sorting always does.
 */
#include "forms/ListBox.h"

#include "forms/LocalText.h"
#include "forms/LocaleCollation.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QStringList>

ListBox::ListBox(QComboBox* box) : box_(box), list_(std::make_shared<LocaleCollation>()) {}

void ListBox::add() {
    if (list_.add(toLocalText(box_->currentText())))
        showItems();
}

void ListBox::remove() {
    if (list_.remove(toLocalText(box_->currentText())))
        showItems();
}

void ListBox::setSorted(bool sorted) {
    list_.setSorted(sorted);
    showItems();
}

void ListBox::showItems() {
    QStringList items;
    items.reserve(qsizetype(list_.count()));
    for (const auto& item : list_.items())
        items.append(fromLocalText(item));
    // Clearing and refilling disturb the edit field, so its text is saved first and put back last,
    // with the box's signals blocked meanwhile.
    const QSignalBlocker quiet(box_);
    const QString text = box_->currentText();
    box_->clear();
    box_->addItems(items);
    box_->setCurrentIndex(-1);
    box_->setEditText(text);
}
