/*
 * Collects window changes until take hands them over, with later values replacing earlier ones.
 */
#include "core/messaging/PendingChanges.h"

#include <utility>

namespace quillet {

bool PendingChanges::setStatus(std::string text) {
    changes_.status = std::move(text);
    return schedule();
}

bool PendingChanges::setHost(std::string host) {
    changes_.host = std::move(host);
    return schedule();
}

bool PendingChanges::bringToFront() {
    changes_.bringToFront = true;
    return schedule();
}

bool PendingChanges::schedule() {
    // The exchange returns the old flag, so only the first change after a take yields true.
    return !std::exchange(scheduled_, true);
}

PendingChanges::Changes PendingChanges::take() {
    scheduled_ = false;
    return std::exchange(changes_, {});
}

} // namespace quillet
