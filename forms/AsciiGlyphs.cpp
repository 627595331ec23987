#include "forms/AsciiGlyphs.h"

#include <QFont>
#include <QList>
#include <QPointF>

AsciiGlyphs::AsciiGlyphs(const QFont& font) : font_(QRawFont::fromFont(font)) {
    if (!font_.isValid())
        return;
    QString characters;
    for (char16_t c = first; c <= last; ++c)
        characters.append(QChar(c));
    const QList<quint32> indexes = font_.glyphIndexesForString(characters);
    if (indexes.size() != characters.size())
        return; // every index stays 0: no line is set from the table
    // Separate advances, as the view's unkerned font places glyphs whatever their neighbours.
    const QList<QPointF> advances = font_.advancesForGlyphIndexes(indexes);
    for (qsizetype i = 0; i < indexes.size(); ++i) {
        indexes_[static_cast<std::size_t>(i)] = indexes[i];
        advances_[static_cast<std::size_t>(i)] = advances[i].x();
    }
    ascent_ = font_.ascent();
}

std::optional<QGlyphRun> AsciiGlyphs::runOf(const QString& text, qreal& width) const {
    if (!font_.isValid())
        return std::nullopt;
    QList<quint32> indexes;
    QList<QPointF> positions;
    indexes.reserve(text.size());
    positions.reserve(text.size());
    qreal x = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code < first || code > last)
            return std::nullopt;
        const auto slot = static_cast<std::size_t>(code - first);
        if (indexes_[slot] == 0) // the font has no glyph of its own for it
            return std::nullopt;
        indexes.append(indexes_[slot]);
        positions.append(QPointF(x, 0));
        x += advances_[slot];
    }
    width = x;
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    return run;
}
