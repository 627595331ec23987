#pragma once

#include "core/messaging/LogPosition.h"
#include "core/messaging/LogRepaint.h"
#include "core/messaging/ReceivedLog.h"
#include "forms/AsciiGlyphs.h"

#include <QAbstractScrollArea>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

class QTextLayout;
class ShownLine;

// The received-messages log on the screen: a view that lays out and draws only the lines in
// view, each straight from the log, so that a line costs nothing until it is seen. One line of the
// log is one line on the screen, read left to right, so that each starts with its sender's address
// whatever the text holds: a long line scrolls sideways instead of wrapping, and a text in Arabic
// or Hebrew does not turn its line around. The user selects whole lines (click, Shift+click, drag,
// Shift with the arrow keys, Ctrl+A) and copies them (Ctrl+C or the context menu).
class LogView final : public QAbstractScrollArea {
    Q_OBJECT

public:
    LogView(const quillet::ReceivedLog& log, QWidget* parent);
    ~LogView() override;

    // Brings the view up to date with the log after the log handed out `update`.
    void logChanged(const quillet::ReceivedLog::Update& update);
    // The log was emptied.
    void clear();

    const quillet::LogPosition& position() const { return position_; }
    QString lineText(std::size_t index) const;
    // The log's lines, one per line of text.
    QString text() const;
    // The selected lines, one per line of text: what Ctrl+C puts on the clipboard.
    QString selectedText() const;
    void selectAll();
    // Selects lines `first` to `last` and shows the last.
    void selectLines(std::size_t first, std::size_t last);
    void scrollToLine(std::size_t index);
    void copy() const;
    // Where line `index` is laid out on the screen, its left end at the view's origin, or nothing
    // when it is out of view.
    const QTextLayout* shownLayout(std::size_t index) const;
    QPoint lineOrigin(std::size_t index) const;
    std::size_t lineAt(int y) const;
    // Counts every change of the lines or the selection, for those who keep a copy of the text.
    std::uint64_t revision() const { return revision_; }

signals:
    // The view took an update of the log or was cleared.
    void linesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    const ShownLine& lineOf(std::size_t index) const;
    void forgetLinesOutOfView() const;
    void measureMetrics();
    void layOut();
    void changed();
    void noteChange();
    quillet::DrawnLines drawnLines() const;
    void repaintAfterLogChange(const quillet::DrawnLines& before);
    void updateScrollBars();
    bool moveByKey(const QKeyEvent& event);

    const quillet::ReceivedLog& log_;
    quillet::LogPosition position_;
    // The lines in view as they are drawn, by their number since the log was last emptied: the
    // log's own indexes move as it drops its oldest lines.
    mutable std::map<std::uint64_t, std::unique_ptr<ShownLine>> shownLines_;
    AsciiGlyphs glyphs_;
    std::uint64_t droppedSinceClear_ = 0;
    std::uint64_t revision_ = 0;
    int lineHeight_ = 16;
    int margin_ = 2;
    bool dragging_ = false;
};
