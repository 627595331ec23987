/*
 * Checks the arithmetic that keeps a log view in place while lines arrive at the end and old ones
 * drop off the front. Most tests start from viewAt, change the log, the caret or the page size,
 * and compare the top line and the selection. Line numbers are indices into the current log, so
 * dropped lines shift all of them down.
 */
#include "core/messaging/LogPosition.h"

#include <gtest/gtest.h>

#include <optional>

using quillet::LogPosition;
using Range = LogPosition::Range;

namespace {

// A view of 10 lines over a log of 100, scrolled to `top`.
LogPosition viewAt(std::size_t top) {
    LogPosition position;
    position.setPageLines(10);
    // The page size and the lines come before the scroll, which is measured against them: with 100
    // lines and 10 to a page, the last top line is 90.
    position.logChanged(0, 100);
    position.scrollTo(top);
    return position;
}

} // namespace

TEST(LogPosition, FollowsTheLogOnlyFromItsEnd) {
    struct Case {
        const char* what;
        std::size_t top, dropped, lines, topAfter;
    };
    // A view at the end keeps showing the last page: 105 lines less 10 gives 95. A view scrolled
    // up keeps its lines, so 5 dropped lines move its top from 20 to 15. With the top at 3 the
    // same drop would go below zero and stops at 0.
    for (const Case& c : {
             Case{"at the end: follows", 90, 0, 105, 95},
             Case{"at the end, old lines dropped: follows", 90, 5, 100, 90},
             Case{"scrolled up: stays", 20, 0, 105, 20},
             Case{"scrolled up, old lines dropped: keeps its lines", 20, 5, 100, 15},
             Case{"its lines dropped: the top", 3, 5, 100, 0},
             Case{"everything dropped", 20, 100, 1, 0},
         }) {
        LogPosition position = viewAt(c.top);
        position.logChanged(c.dropped, c.lines);
        EXPECT_EQ(position.top(), c.topAfter) << c.what;
    }
}

TEST(LogPosition, SelectionMovesWithItsLinesAndLeavesWithThem) {
    LogPosition position = viewAt(20);
    position.select(22, false);
    position.select(25, true);
    position.logChanged(3, 100);
    EXPECT_EQ(position.selection(), (Range{19, 22}));
    position.logChanged(20, 100); // the first of them leaves
    // 19 and 22 less 20 give -1 and 2, so the selection is cut to begin at 0.
    EXPECT_EQ(position.selection(), (Range{0, 2}));
    position.logChanged(5, 100);
    // All the selected lines are among the 5 dropped, and the caret goes with them.
    EXPECT_EQ(position.selection(), std::nullopt);
    EXPECT_EQ(position.caret(), std::nullopt);
}

TEST(LogPosition, KeysAndClicksSelectAndKeepTheCaretInView) {
    LogPosition position = viewAt(40);
    position.moveCaret(1, false); // the first key starts at the top line
    EXPECT_EQ(position.selection(), (Range{40, 40}));
    position.moveCaret(12, true);
    EXPECT_EQ(position.selection(), (Range{40, 52}));
    // The caret at 52 has to be the last of ten visible lines, and 52 - 9 = 43.
    EXPECT_EQ(position.top(), 43u);
    // Large steps stop at the first line, and the view follows the caret there.
    position.moveCaret(-1000, false);
    EXPECT_EQ(position.selection(), (Range{0, 0}));
    EXPECT_EQ(position.top(), 0u);
    position.select(500, false); // below the last line
    EXPECT_EQ(position.selection(), (Range{99, 99}));
    EXPECT_TRUE(position.atEnd());
    // Extending upwards keeps 99 as the fixed end; the range still comes out with the lower line
    // first.
    position.select(97, true);
    EXPECT_EQ(position.selection(), (Range{97, 99}));
    position.selectAll();
    EXPECT_EQ(position.selection(), (Range{0, 99}));
}

TEST(LogPosition, EmptyLogHasNothingToSelectAndFollowsWhenItFills) {
    LogPosition position;
    position.setPageLines(10);
    position.select(0, false);
    position.selectAll();
    position.moveCaret(1, false);
    EXPECT_EQ(position.selection(), std::nullopt);
    position.logChanged(0, 25);
    // An empty view counts as being at its end, so it follows: 25 - 10 = 15.
    EXPECT_EQ(position.top(), 15u);

    position.clear();
    EXPECT_EQ(position.lineCount(), 0u);
    EXPECT_EQ(position.top(), 0u);
}

// At the end, a new page size moves the top so that the last line stays at the bottom: 100 - 20 =
// 80 and 100 - 5 = 95. Once scrolled to 10, the view is no longer at the end and its top stays.
TEST(LogPosition, ResizedViewAtTheEndStaysThere) {
    LogPosition position = viewAt(90);
    position.setPageLines(20);
    EXPECT_EQ(position.top(), 80u);
    position.setPageLines(5);
    EXPECT_EQ(position.top(), 95u);
    position.scrollTo(10);
    position.setPageLines(50);
    EXPECT_EQ(position.top(), 10u);
}
