/*
 * Turns a log position into line numbers that survive dropping, then compares two such pictures to
 * find how much of the view can stay as painted.
 */
#include "core/messaging/LogRepaint.h"

#include <algorithm>

namespace quillet {

DrawnLines drawnLines(const LogPosition& position, std::uint64_t droppedSinceClear, int sideways) {
    DrawnLines drawn;
    drawn.first = droppedSinceClear + position.top();
    drawn.lineEnd = droppedSinceClear + position.lineCount();
    if (const auto selection = position.selection())
        drawn.selection = LogPosition::Range{selection->first + droppedSinceClear,
                                             selection->last + droppedSinceClear};
    if (const auto caret = position.caret())
        drawn.caret = *caret + droppedSinceClear;
    drawn.sideways = sideways;
    return drawn;
}

int firstPixelToDraw(const DrawnLines& before, const DrawnLines& now, int height, int lineHeight) {
    const bool sameRows = now.first == before.first && now.selection == before.selection &&
                          now.caret == before.caret && now.sideways == before.sideways;
    if (!sameRows || height <= 0 || lineHeight <= 0)
        return 0;
    const std::uint64_t firstNew = before.lineEnd > now.first ? before.lineEnd - now.first : 0;
    // Rounded up to count a partly visible row: 100 pixels at 16 each make 7 rows. With first 20
    // and an old end of 25, drawing starts at row 5, pixel 80.
    const auto rows = static_cast<std::uint64_t>((height + lineHeight - 1) / lineHeight);
    return firstNew >= rows ? height : static_cast<int>(firstNew) * lineHeight;
}

} // namespace quillet
