#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

class AsciiGlyphs;
class QPainter;
class QTextLayout;

// One line of the log as the view draws it: left to right on one line, however long. Most lines
// are plain ASCII, which the font draws glyph for glyph: those are set straight from the font's
// glyphs and advances, a small fraction of what shaping costs. Any other line (another script,
// marks, a glyph the font lacks) goes through the full text layout. The view's font does not kern,
// so both ways place the same text alike.
class ShownLine final {
public:
    ShownLine(QString text, const QFont& font, const AsciiGlyphs& glyphs);
    ~ShownLine();
    ShownLine(const ShownLine&) = delete;
    ShownLine& operator=(const ShownLine&) = delete;

    const QString& text() const { return text_; }
    qreal width() const { return width_; }
    // Draws the line with its top left corner at `origin`, in the painter's pen.
    void draw(QPainter& painter, QPointF origin) const;
    // The line laid out in full, for those who ask where each character is.
    const QTextLayout& layout() const;

private:
    QString text_;
    QFont font_;
    std::optional<QGlyphRun> glyphRun_;
    qreal ascent_ = 0;
    qreal width_ = 0;
    mutable std::unique_ptr<QTextLayout> layout_;
};
