#pragma once

#include <QMessageBox>

namespace quillet {

// A modal box with one OK button. Ctrl+C copies its caption, text and button to the clipboard
// between dashed lines, as message boxes do on Windows, so a user can paste an error into a
// report.
class MessageBox : public QMessageBox {
    Q_OBJECT

public:
    MessageBox(Icon icon, const QString& caption, const QString& text);

    // The box's contents in the form Ctrl+C copies.
    QString copyText() const;

    // Shows the box and returns when the user has closed it.
    static void showModal(Icon icon, const QString& caption, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace quillet
