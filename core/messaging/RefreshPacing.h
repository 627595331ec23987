#pragma once

#include <chrono>
#include <cstddef>
#include <optional>

namespace quillet {

// When the Send/Receive window brings its controls up to date. A message shows at once; only in a
// flood does the window refresh (and so repaint) at most once a frame, leaving the main thread to
// the datagrams. A flood is many lines waiting at once, or a stream of a few at a time that asks
// for refresh after refresh less than a millisecond apart, as no conversation does. A few lines
// together, or two messages that happen to come close, are no flood: holding them back would only
// make a conversation wait.
class RefreshPacing final {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{16}; // about one frame
    // More lines than this waiting at once means a flood, not a conversation.
    static constexpr std::size_t floodLines = 8;
    // This many refreshes in a row, each asked for within streamGap of the one before, are a
    // stream.
    static constexpr std::chrono::milliseconds streamGap{1};
    static constexpr int streamRefreshes = 3;

    // How long to wait before refreshing, or nothing: refresh now (and the refresh is counted).
    std::optional<std::chrono::milliseconds> delayBeforeRefresh(Clock::time_point now,
                                                                std::size_t waitingLines);

private:
    std::optional<Clock::time_point> lastRefresh_;
    int closeInARow_ = 0; // refreshes in a row that came within streamGap of the one before
};

} // namespace quillet
