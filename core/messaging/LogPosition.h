#pragma once

#include <cstddef>
#include <optional>

namespace quillet {

// Which lines of the log its view shows and which lines the user selected, counted in lines of
// the log. A view at the end of the log follows new lines; anywhere else it keeps the user's lines
// in view and selected while older lines leave the log above them.
class LogPosition final {
public:
    // The lines selected, `first` to `last` inclusive.
    struct Range {
        std::size_t first = 0;
        std::size_t last = 0;
        bool operator==(const Range&) const = default;
    };

    std::size_t top() const { return top_; }
    std::size_t lineCount() const { return lines_; }
    std::size_t pageLines() const { return rows_; }
    bool atEnd() const { return top_ + rows_ >= lines_; }
    std::optional<Range> selection() const;
    // The line the keyboard moves from: the end of the selection the user moved last.
    std::optional<std::size_t> caret() const { return caret_; }

    // How many whole lines the view has room for (at least one).
    void setPageLines(std::size_t rows);
    // The log dropped its `dropped` oldest lines and now holds `lineCount`.
    void logChanged(std::size_t dropped, std::size_t lineCount);
    void clear();

    void scrollTo(std::size_t top);
    void scrollBy(long lines);
    // A click on a line (past the last line means the last); `extend`: with Shift, from the
    // selection's anchor.
    void select(std::size_t line, bool extend);
    // The caret moves by `lines` and stays in view; `extend` as for select.
    void moveCaret(long lines, bool extend);
    void selectAll();

private:
    std::size_t maxTop() const { return lines_ > rows_ ? lines_ - rows_ : 0; }
    void showCaret();

    std::size_t lines_ = 0;
    std::size_t rows_ = 1;
    std::size_t top_ = 0;
    std::optional<std::size_t> anchor_;
    std::optional<std::size_t> caret_;
};

} // namespace quillet
