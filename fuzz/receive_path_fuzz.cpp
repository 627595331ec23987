// Feeds datagrams from arbitrary sources through the receive path as the Send/Receive window runs
// it: the text a datagram carries, its kind, the receive rules with the automatic answer, the log
// line and the log's bound, with fakes of the window. Checks that every log line is one line that
// starts with its true sender's address and holds no control or direction character unmarked,
// that answers go only where they may and no faster than they may, and that the log keeps its
// bound.
//
// An input is a run of datagrams, each: four bytes of source address, one byte of flags (bit 0:
// receiving on; bit 1: a second passes before it; bits 4 to 7: the code page of texts that are no
// UTF-8), two bytes of length and the datagram's bytes.

#include "core/messaging/AnswerPolicy.h"
#include "core/messaging/Datagram.h"
#include "core/messaging/MessageExchange.h"
#include "core/messaging/ReceivedLog.h"
#include "core/text/AnsiCodePage.h"
#include "core/text/Utf8.h"
#include "tests/core/messaging/FakeMessageWindow.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using quillet::Ipv4Address;

void check(bool condition) {
    if (!condition)
        std::abort();
}

constexpr std::array<int, 16> codePages{1252, 1250, 1251, 1253, 1254, 1255, 1256, 1257,
                                        1258, 874,  932,  936,  949,  950,  1252, 1252};

const quillet::CodePage& codePage(int index) {
    static const auto pages = [] {
        std::array<std::unique_ptr<quillet::CodePage>, codePages.size()> made;
        for (std::size_t i = 0; i < made.size(); ++i)
            made[i] = quillet::makeAnsiCodePage(codePages[i]);
        return made;
    }();
    return *pages[static_cast<std::size_t>(index)];
}

// This computer: 10.77.0.1 on a /24, loopback, and a point-to-point link.
const std::vector<quillet::InterfaceAddress> interfaces{
    {{0x0A4D0001}, Ipv4Address{0x0A4D00FF}},
    {{0x7F000001}, std::nullopt},
    {{0xC0A80901}, std::nullopt},
};

bool isMarkedCharacter(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// One line of the log: valid UTF-8, its sender's address first, nothing that would break the
// line or reorder it.
void checkLogLine(const std::string& line, const std::string& sender) {
    const std::string plain = sender + ": ";
    check(line.compare(0, plain.size(), plain) == 0);
    const auto characters = quillet::decodeUtf8(line);
    check(characters.has_value());
    for (const char32_t c : *characters)
        check(!isMarkedCharacter(c));
}

struct Datagram {
    Ipv4Address source;
    std::uint8_t flags = 0;
    std::string payload;
};

std::vector<Datagram> datagramsOf(std::string_view input) {
    std::vector<Datagram> datagrams;
    while (input.size() >= 7 && datagrams.size() < 16) {
        const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(input[i]); };
        Datagram d;
        d.source.value = std::uint32_t{byte(0)} << 24 | std::uint32_t{byte(1)} << 16 |
                         std::uint32_t{byte(2)} << 8 | byte(3);
        d.flags = byte(4);
        const std::size_t length = std::min<std::size_t>(byte(5) << 8 | byte(6), input.size() - 7);
        d.payload = std::string(input.substr(7, length));
        input.remove_prefix(7 + length);
        datagrams.push_back(std::move(d));
    }
    return datagrams;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto datagrams = datagramsOf({reinterpret_cast<const char*>(data), size});
    if (datagrams.empty())
        return 0;

    quillet::testing::FakeWindow window;
    quillet::AnswerPolicy::Clock::time_point now{};
    const auto& page = codePage(datagrams.front().flags >> 4);
    quillet::MessageExchange exchange(
        window, window, window, page,
        quillet::AnswerPolicy({[] { return interfaces; }, [&now] { return now; }}));
    quillet::ReceivedLog log(quillet::LogBound{5, 2048});
    std::vector<std::string> shown; // what the log's control would show
    std::map<std::uint32_t, std::vector<quillet::AnswerPolicy::Clock::time_point>> answers;

    for (const Datagram& d : datagrams) {
        window.receiveOn = d.flags & 1;
        if (d.flags & 2)
            now += std::chrono::seconds(1);
        const std::size_t logged = window.log.size();
        const std::size_t sent = window.sent.size();
        const std::string sender = d.source.toString();
        exchange.datagramReceived({d.payload, false, d.source, 0});

        const auto kind = quillet::classify(quillet::textOfDatagram(d.payload)).kind;
        const bool logs = kind == quillet::DatagramKind::PlainMessage ||
                          kind == quillet::DatagramKind::SystemMessage;
        check(window.log.size() == logged + (logs ? 1 : 0));
        if (logs) {
            checkLogLine(window.log.back(), sender);
            check(window.status == "Message Received from " + sender);
            log.add(window.log.back());
        }
        if (window.sent.size() > sent) {
            // Only a plain message draws an answer, only with receiving off, only to a source
            // that may be answered, and only a few times a second.
            check(window.sent.size() == sent + 1 && !window.receiveOn &&
                  kind == quillet::DatagramKind::PlainMessage);
            check(window.sent.back() == quillet::testing::Sent{"!M Receive turned off", sender});
            check(quillet::isAnswerableSource(d.source, interfaces));
            auto& times = answers[d.source.value];
            times.push_back(now);
            check(std::count(times.begin(), times.end(), now) <= 3);
        }
        if (d.flags & 4) { // the window refreshes
            auto update = log.takeUpdate();
            check(update.dropped <= shown.size());
            shown.erase(shown.begin(), shown.begin() + static_cast<long>(update.dropped));
            shown.insert(shown.end(), update.added.begin(), update.added.end());
        }
    }
    auto update = log.takeUpdate();
    check(update.dropped <= shown.size());
    shown.erase(shown.begin(), shown.begin() + static_cast<long>(update.dropped));
    shown.insert(shown.end(), update.added.begin(), update.added.end());
    // The control shows the newest lines logged, within the bound.
    check(shown.size() <= 5 && shown.size() <= window.log.size());
    check(std::equal(shown.rbegin(), shown.rend(), window.log.rbegin()));
    std::size_t bytes = 0;
    for (const auto& line : shown)
        bytes += line.size() + 1;
    check(shown.size() <= 1 || bytes <= 2048);
    return 0;
}
