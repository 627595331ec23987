#pragma once

#include <QGlyphRun>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>

class QFont;

// A font's glyph and advance for each printable ASCII character, read from the font once: a plain
// line is then set with one look-up per character instead of asking the font for each line anew.
class AsciiGlyphs final {
public:
    AsciiGlyphs() = default;
    explicit AsciiGlyphs(const QFont& font);

    // `text`'s glyphs side by side from its left end, with `width` set to their sum, or nothing
    // when `text` holds anything but printable ASCII or the font lacks one of its glyphs.
    std::optional<QGlyphRun> runOf(const QString& text, qreal& width) const;
    qreal ascent() const { return ascent_; }

private:
    static constexpr char16_t first = 0x20;
    static constexpr char16_t last = 0x7E;

    QRawFont font_;
    std::array<quint32, last - first + 1> indexes_{};
    std::array<qreal, last - first + 1> advances_{};
    qreal ascent_ = 0;
};
