/*
 * Presents the log as one text, the view's lines joined by newlines, and translates between
 * character offsets in that text and the view's line numbers. The joined text and the start of
 * each line are a cache: the line helpers first call whole(), which rebuilds both when the view's
 * revision or line count differs from what was cached. Selection and caret move by whole lines, so
 * offsets coming in are widened to the lines that hold them.
 */
#include "forms/AccessibleLogView.h"

#include "forms/LogView.h"

#include <QAccessibleWidget>
#include <QTextLayout>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class AccessibleLogView final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleLogView(LogView* view)
        : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The text interface is the second base and lies at another address than this, so the cast
        // must come before the pointer becomes a void*.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // With no selection, or an index other than 0, both outputs stay 0. The end is exclusive
        // and leaves out the last line's newline: "ab" and "cde" both selected give 0 to 6.
        const auto lines = view()->position().selection();
        if (index != 0 || !lines)
            return;
        *start = lineStart(lines->first);
        *end = lineStart(lines->last) + lineLength(lines->last);
    }
    int selectionCount() const override { return view()->position().selection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override {}
    void setSelection(int, int start, int end) override {
        if (view()->position().lineCount() > 0)
            view()->selectLines(lineOf(start), lineOf(std::max(start, end - 1)));
    }

    int cursorPosition() const override {
        const auto caret = view()->position().caret();
        return caret ? lineStart(*caret) : 0;
    }
    void setCursorPosition(int position) override { setSelection(0, position, position); }

    QString text(QAccessible::Text kind) const override { return QAccessibleWidget::text(kind); }
    QString text(int start, int end) const override {
        return whole().mid(start, std::max(end - start, 0));
    }
    int characterCount() const override { return static_cast<int>(whole().size()); }

    // Characters are placed only on the lines in view.
    QRect characterRect(int offset) const override {
        const std::size_t line = lineOf(offset);
        const QTextLayout* layout = view()->shownLayout(line);
        if (!layout || layout->lineCount() == 0)
            return {};
        const QTextLine laid = layout->lineAt(0);
        const int at = std::clamp(offset - lineStart(line), 0, lineLength(line));
        const int left = static_cast<int>(laid.cursorToX(at));
        // After the last character there is no further cursor place, so one pixel stands in. The
        // min and abs below serve right-to-left text, where the next place lies to the left.
        const int right =
            at < lineLength(line) ? static_cast<int>(laid.cursorToX(at + 1)) : left + 1;
        const QPoint origin = view()->viewport()->mapToGlobal(view()->lineOrigin(line));
        return QRect(origin.x() + std::min(left, right), origin.y(), std::abs(right - left) + 1,
                     static_cast<int>(laid.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint inside = view()->viewport()->mapFromGlobal(point);
        const std::size_t line = view()->lineAt(inside.y());
        const QTextLayout* layout = view()->shownLayout(line);
        if (!layout || layout->lineCount() == 0)
            return -1;
        const int x = inside.x() - view()->lineOrigin(line).x();
        return lineStart(line) + layout->lineAt(0).xToCursor(x);
    }
    void scrollToSubstring(int start, int) override { view()->scrollToLine(lineOf(start)); }
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return {};
    }

private:
    LogView* view() const { return static_cast<LogView*>(widget()); }

    // The log's text and where each line starts in it, made again when the view has changed.
    const QString& whole() const {
        if (revision_ != view()->revision() || starts_.size() != view()->position().lineCount()) {
            revision_ = view()->revision();
            text_.clear();
            starts_.clear();
            for (std::size_t i = 0; i < view()->position().lineCount(); ++i) {
                if (i > 0)
                    text_ += QLatin1Char('\n');
                starts_.push_back(static_cast<int>(text_.size()));
                text_ += view()->lineText(i);
            }
        }
        return text_;
    }
    int lineStart(std::size_t line) const {
        whole();
        return line < starts_.size() ? starts_[line] : 0;
    }
    int lineLength(std::size_t line) const {
        whole();
        if (line >= starts_.size())
            return 0;
        const int end =
            line + 1 < starts_.size() ? starts_[line + 1] - 1 : static_cast<int>(text_.size());
        return end - starts_[line];
    }
    std::size_t lineOf(int offset) const {
        whole();
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
        return after == starts_.begin() ? 0 : static_cast<std::size_t>(after - starts_.begin() - 1);
    }

    mutable std::uint64_t revision_ = ~std::uint64_t{0};
    mutable QString text_;
    mutable std::vector<int> starts_;
};

} // namespace

QAccessibleInterface* makeAccessibleLogView(LogView* view) {
    return new AccessibleLogView(view);
}
