#pragma once

#include "core/messaging/LogPosition.h"

#include <cstdint>
#include <optional>

namespace quillet {

// What a log view shows, its lines counted since the log was last emptied, so that the numbers
// stay put while old lines leave the log.
struct DrawnLines {
    std::uint64_t first = 0;   // the line in the top row
    std::uint64_t lineEnd = 0; // one past the log's last line
    std::optional<LogPosition::Range> selection;
    std::optional<std::uint64_t> caret;
    int sideways = 0; // how far the view is scrolled sideways

    bool operator==(const DrawnLines&) const = default;
};

DrawnLines drawnLines(const LogPosition& position, std::uint64_t droppedSinceClear, int sideways);

// Where a view `height` pixels high, its rows `lineHeight` apart, starts drawing again after the
// log changed; it draws everything below that too. That is the row of the first line the log did
// not hold before. Where the view moved (it follows the log's end) or looks otherwise different,
// it is the top; where nothing it shows changed (the user reads older lines), `height`: nothing.
int firstPixelToDraw(const DrawnLines& before, const DrawnLines& now, int height, int lineHeight);

} // namespace quillet
