#pragma once

#include "core/net/Ipv4Address.h"
#include "core/net/LocalInterfaces.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quillet {

// Whether a datagram's source may be answered at all. A source is anybody's word: a datagram sent
// to a broadcast address with a forged source would draw an answer from every copy, to a victim or,
// with a broadcast address as the source, to every copy again. So no answer goes to 0.0.0.0/8, to
// a multicast or reserved address (224.0.0.0/4, 240.0.0.0/4, 255.255.255.255 among them), to the
// broadcast address of any of this computer's interfaces. This computer's own addresses are
// answered: the answer is a system message, which is never answered, so it cannot loop.
bool isAnswerableSource(Ipv4Address source, const std::vector<InterfaceAddress>& interfaces);

// At most `answersPerWindow` answers to one sender within `window`, for at most `maxSenders`
// senders at a time: while that many were answered within the window, a new sender gets none.
class SenderRateLimit final {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int answersPerWindow = 3;
    static constexpr Clock::duration window = std::chrono::seconds(1);
    static constexpr std::size_t maxSenders = 1024;

    // Counts an answer to `sender` and says whether it may go.
    bool allow(Ipv4Address sender, Clock::time_point now);

private:
    struct Window {
        std::uint32_t sender;
        Clock::time_point start;
        int answers;
    };
    std::list<Window> windows_; // by start, the oldest first
    std::unordered_map<std::uint32_t, std::list<Window>::iterator> bySender_;
};

// What the answer policy asks of the system: this computer's interfaces and the time.
struct AnswerSeams {
    std::function<std::vector<InterfaceAddress>()> interfaces = localInterfaceAddresses;
    std::function<SenderRateLimit::Clock::time_point()> now = [] {
        return SenderRateLimit::Clock::now();
    };
};

// Decides whether a plain message may draw the automatic answer: a source that may be answered,
// within its sender's rate. The interfaces' addresses are read again at most once a second.
class AnswerPolicy final {
public:
    using Clock = SenderRateLimit::Clock;
    using Seams = AnswerSeams;
    static constexpr Clock::duration interfacesFresh = std::chrono::seconds(1);

    explicit AnswerPolicy(Seams seams = {}) : seams_(std::move(seams)) {}

    bool mayAnswer(Ipv4Address source);

private:
    const std::vector<InterfaceAddress>& interfaces(Clock::time_point now);

    Seams seams_;
    std::vector<InterfaceAddress> interfaces_;
    std::optional<Clock::time_point> interfacesRead_;
    SenderRateLimit rate_;
};

} // namespace quillet
