/*
 * Paints a fixed 200 x 138 pixmap in code, back to front: a sky gradient, a note with two fold
 * lines, then a quill over both, so each later shape covers the earlier ones.
 */
#include "forms/MakersPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap makersPicture() {
    QPixmap picture(200, 138);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, 138);
    sky.setColorAt(0, QColor(0x2b, 0x5c, 0x9e));
    sky.setColorAt(1, QColor(0xa8, 0xc8, 0xec));
    painter.fillRect(picture.rect(), sky);

    // A quill crossing a folded note: the program's mark.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xfb, 0xf8, 0xef));
    painter.drawRoundedRect(QRectF(38, 46, 110, 70), 6, 6);
    painter.setPen(QPen(QColor(0x9a, 0x8f, 0x7a), 2));
    // The folds start 4 below the note's top edge and meet at x = 93, its middle: 38 + 110 / 2.
    painter.drawLine(QPointF(38, 50), QPointF(93, 86));
    painter.drawLine(QPointF(148, 50), QPointF(93, 86));

    QPainterPath quill;
    quill.moveTo(70, 124);
    quill.cubicTo(96, 84, 140, 34, 178, 14);
    quill.cubicTo(168, 48, 130, 92, 70, 124);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    painter.setBrush(QColor(0xff, 0xff, 0xff));
    painter.drawPath(quill);
    painter.drawLine(QPointF(70, 124), QPointF(160, 30));
    return picture;
}
