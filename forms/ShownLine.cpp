/*
 * Measures a line on construction and draws it later, by glyph run when there is one, else by a
 * text layout built on first use.
 */
#include "forms/ShownLine.h"

#include "forms/AsciiGlyphs.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <utility>

ShownLine::ShownLine(QString text, const QFont& font, const AsciiGlyphs& glyphs)
    : text_(std::move(text)), font_(font) {
    glyphRun_ = glyphs.runOf(text_, width_);
    if (glyphRun_)
        ascent_ = glyphs.ascent();
    else
        width_ = layout().boundingRect().width();
}

// Defined here because unique_ptr must see the complete QTextLayout to delete it.
ShownLine::~ShownLine() = default;

void ShownLine::draw(QPainter& painter, QPointF origin) const {
    // A glyph run is placed by its baseline, a layout by its top: origin y 10 with ascent 12 draws
    // at 22.
    if (glyphRun_)
        painter.drawGlyphRun(origin + QPointF(0, ascent_), *glyphRun_);
    else
        layout().draw(&painter, origin);
}

const QTextLayout& ShownLine::layout() const {
    // Built once and kept, so the returned reference lasts as long as this object.
    if (!layout_) {
        layout_ = std::make_unique<QTextLayout>(text_, font_);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        QTextLine line = layout_->createLine();
        if (line.isValid())
            line.setPosition(QPointF(0, 0));
        layout_->endLayout();
    }
    return *layout_;
}
