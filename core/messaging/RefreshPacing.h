#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace quillet {

// When the Send/Receive window brings its controls up to date. A message shows at the next turn of
// the event loop; only in a flood, when many lines wait at once, does the window refresh (and so
// repaint) at most once a frame, leaving the main thread to the datagrams. A few lines together
// are no flood: holding them back would only make a conversation wait.
class RefreshPacing final {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{16}; // about one frame
    // More lines than this waiting at once means a flood, not a conversation.
    static constexpr std::size_t floodLines = 8;

    // How long to wait before refreshing, or nothing: refresh now (and the refresh is counted).
    std::optional<std::chrono::milliseconds> delayBeforeRefresh(Clock::time_point now,
                                                                std::size_t waitingLines);

private:
    std::optional<Clock::time_point> lastRefresh_;
};

} // namespace quillet
