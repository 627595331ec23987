/*
 * Tracks the top row, the page size and a selection held as anchor and caret, all as indexes into
 * the lines the log holds now. Each change of size or content first notes whether the view was at
 * the end, then either follows the end or limits the top to maxTop. Anchor and caret are set and
 * reset together, and an empty log has neither.
 */
#include "core/messaging/LogPosition.h"

#include <algorithm>

namespace quillet {

std::optional<LogPosition::Range> LogPosition::selection() const {
    if (!anchor_ || !caret_)
        return std::nullopt;
    return Range{std::min(*anchor_, *caret_), std::max(*anchor_, *caret_)};
}

void LogPosition::setPageLines(std::size_t rows) {
    // Asked before rows_ changes, because atEnd depends on it.
    const bool following = atEnd();
    rows_ = std::max<std::size_t>(rows, 1);
    top_ = following ? maxTop() : std::min(top_, maxTop());
}

// Lines that left the log take their part of the selection with them; a selection that left
// whole is gone.
void LogPosition::logChanged(std::size_t dropped, std::size_t lineCount) {
    const bool following = atEnd();
    lines_ = lineCount;
    if (caret_ && anchor_ && std::max(*caret_, *anchor_) < dropped) {
        caret_.reset();
        anchor_.reset();
    }
    // With 10 lines dropped, a selection of 8 to 12 becomes 0 to 2. In an empty log lines_ - 1
    // wraps round, which does no harm as both ends are reset just below.
    for (auto* end : {&anchor_, &caret_})
        if (*end)
            **end = std::min(**end > dropped ? **end - dropped : 0, lines_ - 1);
    if (lines_ == 0)
        anchor_.reset(), caret_.reset();
    top_ = following ? maxTop() : std::min(top_ > dropped ? top_ - dropped : 0, maxTop());
}

void LogPosition::clear() {
    *this = LogPosition{};
}

void LogPosition::scrollTo(std::size_t top) {
    top_ = std::min(top, maxTop());
}

void LogPosition::scrollBy(long lines) {
    if (lines < 0)
        scrollTo(top_ > static_cast<std::size_t>(-lines) ? top_ - static_cast<std::size_t>(-lines)
                                                         : 0);
    else
        scrollTo(top_ + static_cast<std::size_t>(lines));
}

void LogPosition::select(std::size_t line, bool extend) {
    if (lines_ == 0)
        return;
    caret_ = std::min(line, lines_ - 1);
    // Without Shift, or with no anchor yet, the selection collapses to the clicked line.
    if (!extend || !anchor_)
        anchor_ = caret_;
    showCaret();
}

void LogPosition::moveCaret(long lines, bool extend) {
    if (lines_ == 0)
        return;
    if (!caret_) {
        // The first key starts at the top of what the user sees.
        select(top_, false);
        return;
    }
    const std::size_t from = *caret_;
    const std::size_t to = lines < 0 ? (from > static_cast<std::size_t>(-lines)
                                            ? from - static_cast<std::size_t>(-lines)
                                            : 0)
                                     : from + static_cast<std::size_t>(lines);
    select(to, extend);
}

void LogPosition::selectAll() {
    if (lines_ == 0)
        return;
    // The view is not scrolled here, unlike in select.
    anchor_ = 0;
    caret_ = lines_ - 1;
}

void LogPosition::showCaret() {
    if (*caret_ < top_)
        top_ = *caret_;
    else if (*caret_ >= top_ + rows_)
        top_ = *caret_ - rows_ + 1;
    top_ = std::min(top_, maxTop());
}

} // namespace quillet
