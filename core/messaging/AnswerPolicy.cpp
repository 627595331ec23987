/*
 * Decides whether a source may get an automatic answer: first by its address, then by how many
 * answers it had lately. The rate limit keeps its windows in a list ordered by start and finds
 * them through a map of iterators, so both must gain and lose entries together.
 */
#include "core/messaging/AnswerPolicy.h"

#include <algorithm>

namespace quillet {

namespace {

bool inBlock(Ipv4Address address, std::uint32_t block, int prefixLength) {
    // A prefix of 8 gives the mask 0xFF000000; a prefix of 0 would shift by the full 32 bits,
    // which is undefined.
    const std::uint32_t mask = ~0u << (32 - prefixLength);
    return (address.value & mask) == block;
}

} // namespace

bool isAnswerableSource(Ipv4Address source, const std::vector<InterfaceAddress>& interfaces) {
    if (inBlock(source, 0x00000000, 8) || inBlock(source, 0xE0000000, 4) ||
        inBlock(source, 0xF0000000, 4))
        return false;
    const auto isBroadcast = [source](const InterfaceAddress& i) { return i.broadcast == source; };
    return std::ranges::none_of(interfaces, isBroadcast);
}

bool SenderRateLimit::allow(Ipv4Address sender, Clock::time_point now) {
    // Expired windows gather at the front, so the loop stops at the first live one.
    while (!windows_.empty() && now - windows_.front().start >= window) {
        bySender_.erase(windows_.front().sender);
        windows_.pop_front();
    }
    if (const auto found = bySender_.find(sender.value); found != bySender_.end()) {
        Window& current = *found->second;
        // A refusal leaves the window's start alone, so a persistent sender is answered again once
        // the second is over.
        if (current.answers >= answersPerWindow)
            return false;
        ++current.answers;
        return true;
    }
    if (bySender_.size() >= maxSenders)
        return false;
    windows_.push_back({sender.value, now, 1});
    bySender_.emplace(sender.value, std::prev(windows_.end()));
    return true;
}

bool AnswerPolicy::mayAnswer(Ipv4Address source) {
    const Clock::time_point now = seams_.now();
    // The address test comes first, so that refused sources take up no window.
    return isAnswerableSource(source, interfaces(now)) && rate_.allow(source, now);
}

const std::vector<InterfaceAddress>& AnswerPolicy::interfaces(Clock::time_point now) {
    if (!interfacesRead_ || now - *interfacesRead_ >= interfacesFresh) {
        interfaces_ = seams_.interfaces();
        interfacesRead_ = now;
    }
    return interfaces_;
}

} // namespace quillet
