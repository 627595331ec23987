/*
 * Checks how little of the log view is painted again after a change. drawnLines takes a snapshot
 * of what a view shows, and firstPixelToDraw compares two snapshots and gives the pixel from which
 * to draw downwards. Lines are numbered from when the log was emptied, so a line keeps its number
 * when older ones are dropped.
 */
#include "core/messaging/LogRepaint.h"

#include <gtest/gtest.h>

using quillet::DrawnLines;
using quillet::LogPosition;

namespace {

// A view at `first` of a log whose lines end at `end`.
DrawnLines at(std::uint64_t first, std::uint64_t end) {
    DrawnLines drawn;
    drawn.first = first;
    drawn.lineEnd = end;
    return drawn;
}

// Five rows 10 pixels apart, the last of them shown in part.
constexpr int height = 45;
constexpr int lineHeight = 10;

} // namespace

TEST(LogRepaint, DrawsAgainFromTheFirstRowThatChanged) {
    struct Case {
        const char* what;
        DrawnLines before, now;
        int firstPixel;
    };
    // The two snapshots differ in their line end but share a selection, so an unchanged selection
    // must not cause a repaint by itself.
    DrawnLines selected = at(2, 14);
    selected.selection = LogPosition::Range{3, 4};
    DrawnLines selectedMore = at(2, 16);
    selectedMore.selection = selected.selection;
    DrawnLines sideways = at(2, 14);
    sideways.sideways = 40;
    DrawnLines caret = at(2, 14);
    caret.caret = 3;
    for (const Case& c : {
             Case{"first lines into an empty view", at(0, 0), at(0, 2), 0},
             Case{"a line below others, the view not full", at(0, 2), at(0, 3), 20},
             Case{"a line into the row shown in part", at(0, 4), at(0, 5), 40},
             Case{"following the end: every row moved", at(10, 14), at(11, 15), 0},
             Case{"scrolled up: lines below the view", at(2, 14), at(2, 16), height},
             Case{"old lines left above, the view kept its lines", at(2, 20), at(2, 20), height},
             Case{"its top lines left", at(2, 20), at(4, 20), 0},
             Case{"a selection that stays", selected, selectedMore, height},
             Case{"a new selection", at(2, 14), selected, 0},
             Case{"the caret moved", at(2, 14), caret, 0},
             Case{"scrolled sideways", at(2, 14), sideways, 0},
         })
        EXPECT_EQ(quillet::firstPixelToDraw(c.before, c.now, height, lineHeight), c.firstPixel)
            << c.what;
}

TEST(LogRepaint, CountsLinesSinceTheLogWasEmptied) {
    LogPosition position;
    position.setPageLines(4);
    position.logChanged(0, 10);
    position.select(8, false);
    const DrawnLines drawn = quillet::drawnLines(position, 100, 7);
    EXPECT_EQ(drawn.first, 106u);
    EXPECT_EQ(drawn.lineEnd, 110u);
    EXPECT_EQ(drawn.selection, (LogPosition::Range{108, 108}));
    EXPECT_EQ(drawn.caret, 108u);
    EXPECT_EQ(drawn.sideways, 7);
}
