#include "app/MessageBox.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace quillet {

TMessageBox::TMessageBox(Icon icon, const QString& caption, const QString& text)
    : QMessageBox(icon, caption, text, QMessageBox::Ok) {}

QString TMessageBox::CopyText() const {
    const QString separator = QStringLiteral("---------------------------\n");
    QString copy = separator + windowTitle() + u'\n' + separator + this->text() + u'\n' + separator;
    for (const QAbstractButton* button : buttons())
        copy += button->text().remove(u'&') + QStringLiteral("   ");
    return copy + u'\n' + separator;
}

void TMessageBox::Show(Icon icon, const QString& caption, const QString& text) {
    TMessageBox box(icon, caption, text);
    box.exec();
}

void TMessageBox::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(CopyText());
        event->accept();
        return;
    }
    QMessageBox::keyPressEvent(event);
}

} // namespace quillet
