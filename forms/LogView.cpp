#include "forms/LogView.h"

#include "forms/ShownLine.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

LogView::LogView(const quillet::ReceivedLog& log, QWidget* parent)
    : QAbstractScrollArea(parent), log_(log) {
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setBackgroundRole(QPalette::Base);
    // The view paints every pixel itself, row by row.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    // The sideways range follows the lines in view; a bar that came and went with it would change
    // which lines are in view, and the two would chase each other for ever. The upright one stays
    // too: the view then sets both ranges as the lines come without the area ever laying itself
    // out again.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Unkerned, a plain line is drawn glyph by glyph exactly where the full layout would put it.
    QFont unkerned;
    unkerned.setKerning(false);
    setFont(unkerned);
    measureMetrics();
    layOut();
}

LogView::~LogView() = default;

// Until the view takes the log's next update, the lines the log has dropped meanwhile are blank.
QString LogView::lineText(std::size_t index) const {
    const std::string* line = log_.viewLine(index);
    return line ? QString::fromUtf8(line->data(), static_cast<qsizetype>(line->size())) : QString();
}

QString LogView::text() const {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(position_.lineCount()));
    for (std::size_t i = 0; i < position_.lineCount(); ++i)
        lines.append(lineText(i));
    return lines.join(QLatin1Char('\n'));
}

QString LogView::selectedText() const {
    QStringList lines;
    if (const auto selection = position_.selection())
        for (std::size_t i = selection->first; i <= selection->last; ++i)
            lines.append(lineText(i));
    return lines.join(QLatin1Char('\n'));
}

const ShownLine& LogView::lineOf(std::size_t index) const {
    auto& line = shownLines_[droppedSinceClear_ + index];
    if (!line)
        line = std::make_unique<ShownLine>(lineText(index), font(), glyphs_);
    return *line;
}

const QTextLayout* LogView::shownLayout(std::size_t index) const {
    const std::size_t top = position_.top();
    if (index < top || index >= std::min(top + position_.pageLines(), position_.lineCount()))
        return nullptr;
    return &lineOf(index).layout();
}

QPoint LogView::lineOrigin(std::size_t index) const {
    const auto row = static_cast<long long>(index) - static_cast<long long>(position_.top());
    return {margin_ - horizontalScrollBar()->value(), static_cast<int>(row) * lineHeight_};
}

void LogView::forgetLinesOutOfView() const {
    const std::uint64_t first = droppedSinceClear_ + position_.top();
    shownLines_.erase(shownLines_.begin(), shownLines_.lower_bound(first));
    // The row below the whole ones shows a part of one more line.
    shownLines_.erase(shownLines_.lower_bound(first + position_.pageLines() + 1),
                      shownLines_.end());
}

std::size_t LogView::lineAt(int y) const {
    return position_.top() + static_cast<std::size_t>(std::max(y, 0) / lineHeight_);
}

void LogView::measureMetrics() {
    const QFontMetrics metrics(font());
    lineHeight_ = std::max(metrics.lineSpacing(), 1);
    margin_ = std::max(metrics.averageCharWidth() / 2, 1);
    glyphs_ = AsciiGlyphs(font());
}

void LogView::logChanged(const quillet::ReceivedLog::Update& update) {
    if (update.dropped == 0 && update.added.empty())
        return;
    const quillet::DrawnLines before = drawnLines();
    droppedSinceClear_ += update.dropped;
    position_.logChanged(update.dropped, log_.shownLines());
    noteChange();
    repaintAfterLogChange(before);
    emit linesChanged();
}

void LogView::clear() {
    position_.clear();
    shownLines_.clear();
    droppedSinceClear_ = 0;
    layOut();
    emit linesChanged();
}

void LogView::layOut() {
    position_.setPageLines(
        static_cast<std::size_t>(std::max(viewport()->height() / lineHeight_, 1)));
    changed();
}

// The view's lines moved or changed: the scroll bars follow and the view is drawn again.
void LogView::changed() {
    noteChange();
    viewport()->update();
}

void LogView::noteChange() {
    ++revision_;
    updateScrollBars();
    forgetLinesOutOfView();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
        QAccessible::updateAccessibility(&event);
    }
}

quillet::DrawnLines LogView::drawnLines() const {
    return quillet::drawnLines(position_, droppedSinceClear_, horizontalScrollBar()->value());
}

// New lines draw only the rows they change: none while the user reads older lines, only the new
// ones while the view is not yet full. A view that follows the log draws every row again.
void LogView::repaintAfterLogChange(const quillet::DrawnLines& before) {
    QWidget* area = viewport();
    const int height = area->height();
    const int top = quillet::firstPixelToDraw(before, drawnLines(), height, lineHeight_);
    if (top < height)
        area->update(0, top, area->width(), height - top);
}

namespace {

// A slider repaints at every step size it is given, changed or not.
void setSteps(QScrollBar& bar, int single, int page) {
    if (bar.singleStep() != single)
        bar.setSingleStep(single);
    if (bar.pageStep() != page)
        bar.setPageStep(page);
}

} // namespace

// The view scrolls sideways as far as the widest of the lines in view: measuring only those keeps
// a flood's cost per line down to storing it. A hidden view measures nothing. The bars follow the
// view quietly: their signals would only tell the view what it set.
void LogView::updateScrollBars() {
    const QSignalBlocker quietVertical(verticalScrollBar());
    const QSignalBlocker quietHorizontal(horizontalScrollBar());
    const std::size_t lines = position_.lineCount();
    const std::size_t page = position_.pageLines();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, static_cast<int>(lines > page ? lines - page : 0));
    setSteps(*vertical, 1, static_cast<int>(page));
    vertical->setValue(static_cast<int>(position_.top()));

    qreal widest = 0;
    if (isVisible())
        for (std::size_t i = position_.top(); i < std::min(position_.top() + page, lines); ++i)
            widest = std::max(widest, lineOf(i).width());
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setRange(0, std::max(static_cast<int>(std::ceil(widest)) + 2 * margin_ - width, 0));
    setSteps(*horizontal, lineHeight_, width);
}

// The user moved a bar. The area's own count of how far, kept only from the bars' signals, misses
// what the view set quietly: the view takes the place from the bar itself.
void LogView::scrollContentsBy(int, int) {
    const auto top = static_cast<std::size_t>(verticalScrollBar()->value());
    if (top != position_.top())
        position_.scrollTo(top);
    changed();
}

// Lines are measured only while they can be seen.
void LogView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    changed();
}

void LogView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

void LogView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        shownLines_.clear();
        measureMetrics();
        layOut();
    }
}

void LogView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const auto selection = position_.selection();
    const bool focused = hasFocus();
    const int left = margin_ - horizontalScrollBar()->value();
    int y = 0;
    for (std::size_t i = position_.top(); i < position_.lineCount() && y < area.height();
         ++i, y += lineHeight_) {
        const QRect row(0, y, area.width(), lineHeight_);
        if (!row.intersects(event->rect()))
            continue;
        const bool chosen = selection && i >= selection->first && i <= selection->last;
        painter.fillRect(row, chosen ? palette().highlight() : palette().base());
        painter.setPen(palette().color(chosen ? QPalette::HighlightedText : QPalette::Text));
        lineOf(i).draw(painter, QPointF(left, y));
        if (focused && position_.caret() == i) {
            QStyleOptionFocusRect caret;
            caret.initFrom(this);
            caret.rect = row;
            caret.backgroundColor = palette().color(chosen ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &caret, &painter, this);
        }
    }
    if (y < area.height())
        painter.fillRect(QRect(0, y, area.width(), area.height() - y), palette().base());
    forgetLinesOutOfView();
}

void LogView::selectAll() {
    position_.selectAll();
    changed();
}

void LogView::selectLines(std::size_t first, std::size_t last) {
    position_.select(first, false);
    position_.select(last, true);
    changed();
}

void LogView::scrollToLine(std::size_t index) {
    position_.scrollTo(index);
    changed();
}

void LogView::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

bool LogView::moveByKey(const QKeyEvent& event) {
    const bool shift = event.modifiers().testFlag(Qt::ShiftModifier);
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    const long page = static_cast<long>(position_.pageLines());
    const long all = static_cast<long>(position_.lineCount());
    QScrollBar* sideways = horizontalScrollBar();
    switch (event.key()) {
    case Qt::Key_Up:
        position_.moveCaret(-1, shift);
        return true;
    case Qt::Key_Down:
        position_.moveCaret(1, shift);
        return true;
    case Qt::Key_PageUp:
        position_.moveCaret(-page, shift);
        return true;
    case Qt::Key_PageDown:
        position_.moveCaret(page, shift);
        return true;
    case Qt::Key_Home:
        if (control)
            position_.moveCaret(-all, shift);
        else
            sideways->setValue(sideways->minimum());
        return true;
    case Qt::Key_End:
        if (control)
            position_.moveCaret(all, shift);
        else
            sideways->setValue(sideways->maximum());
        return true;
    case Qt::Key_Left:
        sideways->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_Right:
        sideways->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    default:
        return false;
    }
}

void LogView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll))
        selectAll();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else if (moveByKey(*event))
        changed();
    else
        QAbstractScrollArea::keyPressEvent(event);
}

void LogView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    position_.select(lineAt(event->position().toPoint().y()),
                     event->modifiers().testFlag(Qt::ShiftModifier));
    dragging_ = true;
    changed();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_)
        return QAbstractScrollArea::mouseMoveEvent(event);
    const int y = event->position().toPoint().y();
    if (y < 0)
        position_.moveCaret(-1, true);
    else
        position_.select(lineAt(y), true);
    changed();
}

// As elsewhere on X11, what the mouse selected is offered to a middle click.
void LogView::mouseReleaseEvent(QMouseEvent* event) {
    if (!std::exchange(dragging_, false) || event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyLines = menu.addAction(tr("&Copy"), this, &LogView::copy);
    copyLines->setShortcut(QKeySequence::Copy);
    copyLines->setEnabled(position_.selection().has_value());
    menu.addSeparator();
    QAction* all = menu.addAction(tr("Select All"), this, &LogView::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(position_.lineCount() > 0);
    menu.exec(event->globalPos());
}

void LogView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LogView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}
