#pragma once

#include <optional>
#include <string>

namespace quillet {

// What the message logic has changed in the Send/Receive window since its controls were last
// brought up to date. A burst of datagrams reaches the controls in one go: the status text, the
// host box and the raising of the window take the last value the burst gave them, and nothing is
// painted in between. Texts are bytes in the system's 8-bit encoding, as the boxes hold them.
class PendingChanges final {
public:
    struct Changes {
        std::optional<std::string> status;
        std::optional<std::string> host;
        bool bringToFront = false;
    };

    // Each answers whether the window must schedule a refresh: true for the first change after
    // the last take.
    bool setStatus(std::string text);
    bool setHost(std::string host);
    bool bringToFront();
    // The log took a line, which the refresh shows.
    bool logLineAdded() { return schedule(); }

    // The host box as the message logic sees it: the host set last, or else what the box shows.
    std::string host(std::string shown) const { return changes_.host.value_or(std::move(shown)); }
    // The changes to apply; the next change schedules a refresh again.
    Changes take();

private:
    bool schedule();

    Changes changes_;
    bool scheduled_ = false;
};

} // namespace quillet
