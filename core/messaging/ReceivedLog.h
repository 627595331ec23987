#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace quillet {

// How much the received-messages log keeps: its most recent lines, no more than `maxLines` of them
// and no more than `maxBytes` of text (UTF-8, a line break counted as a byte). A program that runs
// for weeks would otherwise keep every line it was ever sent, and a flood of datagrams would fill
// its memory within minutes. The newest line always stays.
struct LogBound {
    std::size_t maxLines = 10'000;
    std::size_t maxBytes = 2 * 1024 * 1024;
};

// The received-messages log: the lines its view shows, the lines the view has not taken yet, and
// how many of those it shows must go to keep the whole log within its bound. A front end adds
// lines as they arrive and brings its view up to date when it refreshes; a view that draws only
// what it shows reads the shown lines from here.
class ReceivedLog final {
public:
    explicit ReceivedLog(LogBound bound = {}) : bound_(bound) {}

    void add(std::string utf8Line);

    // What the control must do: remove its `dropped` oldest lines, then append `added`, oldest
    // first.
    struct Update {
        std::size_t dropped = 0;
        std::vector<std::string> added;
    };
    Update takeUpdate();
    // Lines added since the last update that are still within the bound.
    std::size_t waitingLines() const { return waiting_.size(); }
    // The lines taken by updates, oldest first.
    std::size_t shownLines() const { return shown_.size(); }
    const std::string& shownLine(std::size_t index) const { return shown_[index]; }
    // The text of the control's line `index`, counting the lines it still shows: none for a line
    // that has left the log since the last update or lies past its end.
    const std::string* viewLine(std::size_t index) const;
    // How many lines the control shows until it takes the next update.
    std::size_t viewLines() const { return toDrop_ + shown_.size(); }
    // The control was emptied; so is the log.
    void clear();

private:
    void keepWithinBound();

    LogBound bound_;
    std::deque<std::string> shown_;
    std::size_t shownBytes_ = 0;
    std::deque<std::string> waiting_;
    std::size_t waitingBytes_ = 0;
    std::size_t toDrop_ = 0;
};

} // namespace quillet
