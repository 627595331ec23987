/*
 * Keeps lines in two queues, waiting until takeUpdate moves them to shown, with byte totals that
 * must change along with the queues. Lines dropped from shown are counted in toDrop_, because the
 * view still displays them until its next update.
 */
#include "core/messaging/ReceivedLog.h"

#include <utility>

namespace quillet {

void ReceivedLog::add(std::string utf8Line) {
    waitingBytes_ += utf8Line.size() + 1;
    waiting_.push_back(std::move(utf8Line));
    keepWithinBound();
}

// The oldest line goes first, whether the control shows it already or it is still waiting.
void ReceivedLog::keepWithinBound() {
    const auto lines = [this] { return shown_.size() + waiting_.size(); };
    const auto bytes = [this] { return shownBytes_ + waitingBytes_; };
    while (lines() > 1 && (lines() > bound_.maxLines || bytes() > bound_.maxBytes)) {
        if (!shown_.empty()) {
            shownBytes_ -= shown_.front().size() + 1;
            shown_.pop_front();
            ++toDrop_;
        } else {
            // The view never had this line, so toDrop_ stays as it is.
            waitingBytes_ -= waiting_.front().size() + 1;
            waiting_.pop_front();
        }
    }
}

ReceivedLog::Update ReceivedLog::takeUpdate() {
    Update update{std::exchange(toDrop_, 0), {}};
    update.added.reserve(waiting_.size());
    for (auto& line : waiting_) {
        // Copied for the view first, then moved into the log's own queue.
        update.added.push_back(line);
        shown_.push_back(std::move(line));
    }
    shownBytes_ += std::exchange(waitingBytes_, 0);
    waiting_.clear();
    return update;
}

void ReceivedLog::clear() {
    *this = ReceivedLog(bound_);
}

const std::string* ReceivedLog::viewLine(std::size_t index) const {
    if (index < toDrop_ || index - toDrop_ >= shown_.size())
        return nullptr;
    return &shown_[index - toDrop_];
}

} // namespace quillet
