/*
 * Builds a modal box whose key handler takes the copy shortcut for itself and leaves other keys to
 * QMessageBox; showModal() runs it in a nested event loop until it closes.
 */
#include "app/MessageBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace quillet {

MessageBox::MessageBox(Icon icon, const QString& caption, const QString& text)
    : QMessageBox(icon, caption, text, QMessageBox::Ok) {}

QString MessageBox::copyText() const {
    const QString separator = QStringLiteral("---------------------------\n");
    QString copy = separator + windowTitle() + u'\n' + separator + this->text() + u'\n' + separator;
    // The ampersand only marks the shortcut letter and is not seen as text, so "&OK" is copied as
    // "OK" and three spaces.
    for (const QAbstractButton* button : buttons())
        copy += button->text().remove(u'&') + QStringLiteral("   ");
    return copy + u'\n' + separator;
}

void MessageBox::showModal(Icon icon, const QString& caption, const QString& text) {
    MessageBox box(icon, caption, text);
    box.exec();
}

void MessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(copyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

} // namespace quillet
