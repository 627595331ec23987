#include "forms/ShownLine.h"

#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace {

bool isPlainAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

// The glyphs of a plain ASCII line side by side, or nothing when the font lacks one of them.
std::optional<QGlyphRun> glyphRunOf(const QString& text, const QRawFont& glyphs, qreal& width) {
    if (!glyphs.isValid() || !isPlainAscii(text))
        return std::nullopt;
    const QList<quint32> indexes = glyphs.glyphIndexesForString(text);
    if (indexes.size() != text.size() || indexes.contains(0u))
        return std::nullopt;
    const QList<QPointF> advances = glyphs.advancesForGlyphIndexes(indexes);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    width = x;
    QGlyphRun run;
    run.setRawFont(glyphs);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}

} // namespace

ShownLine::ShownLine(QString text, const QFont& font, const QRawFont& glyphs)
    : text_(std::move(text)), font_(font) {
    glyphRun_ = glyphRunOf(text_, glyphs, width_);
    if (glyphRun_)
        ascent_ = glyphs.ascent();
    else
        width_ = layout().boundingRect().width();
}

ShownLine::~ShownLine() = default;

void ShownLine::draw(QPainter& painter, QPointF origin) const {
    if (glyphRun_)
        painter.drawGlyphRun(origin + QPointF(0, ascent_), *glyphRun_);
    else
        layout().draw(&painter, origin);
}

const QTextLayout& ShownLine::layout() const {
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
