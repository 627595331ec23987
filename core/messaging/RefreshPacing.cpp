/*
 * Lets a refresh through or returns the wait left; only refreshes let through change the state.
 */
#include "core/messaging/RefreshPacing.h"

namespace quillet {

std::optional<std::chrono::milliseconds>
RefreshPacing::delayBeforeRefresh(Clock::time_point now, std::size_t waitingLines) {
    if (lastRefresh_) {
        const auto elapsed = now - *lastRefresh_;
        const bool close = elapsed < streamGap;
        // After two close refreshes, a third close request is held back.
        if (waitingLines > floodLines || (close && closeInARow_ + 1 >= streamRefreshes)) {
            // Truncation only lengthens the wait: 15.7 ms elapsed still gives 1 ms.
            const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed);
            if (since < interval)
                return interval - since;
        }
        closeInARow_ = close ? closeInARow_ + 1 : 0;
    }
    lastRefresh_ = now;
    return std::nullopt;
}

} // namespace quillet
