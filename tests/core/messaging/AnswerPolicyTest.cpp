/*
 * Checks who may be sent an automatic answer and how often. The first tests ask isAnswerableSource
 * about single addresses against a fixed list of interfaces. The fixture then drives an
 * AnswerPolicy whose clock and interface list belong to the test, so the limit per sender, the
 * limit on senders and the rereading of interfaces can be checked without waiting. The last test
 * reads the real interfaces of the computer it runs on.
 */
#include "core/messaging/AnswerPolicy.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace std::chrono_literals;
using quillet::AnswerPolicy;
using quillet::InterfaceAddress;
using quillet::Ipv4Address;

namespace {

// Takes well-formed dotted addresses alone: the parse result is dereferenced without a check.
Ipv4Address address(const char* dotted) {
    return *Ipv4Address::parseDotted(dotted);
}

// This computer: loopback, a LAN address on a /24 and a point-to-point link without broadcast.
const std::vector<InterfaceAddress> interfaces{
    {address("127.0.0.1"), std::nullopt},
    {address("10.77.0.2"), address("10.77.0.255")},
    {address("192.168.9.1"), std::nullopt},
};

} // namespace

TEST(AnswerableSource, NeitherBroadcastNorUnspecifiedNorMulticastButThisComputerToo) {
    const std::pair<const char*, bool> cases[] = {
        {"10.77.0.9", true},  {"192.168.9.2", true},      {"8.8.8.8", true},
        {"127.0.0.1", true},  {"127.0.1.1", true},        {"223.255.255.254", true},
        {"10.77.0.2", true},  {"192.168.9.1", true},      {"0.0.0.0", false},
        {"0.1.2.3", false},   {"255.255.255.255", false}, {"10.77.0.255", false},
        {"224.0.0.1", false}, {"239.255.255.250", false}, {"240.0.0.1", false},
    };
    for (const auto& [source, answerable] : cases)
        EXPECT_EQ(quillet::isAnswerableSource(address(source), interfaces), answerable) << source;
}

// The loopback range is answerable, yet the broadcast address of an interface must be refused even
// inside it, so that check has to win.
TEST(AnswerableSource, LoopbackBroadcastOfAnInterfaceIsStillABroadcast) {
    const std::vector<InterfaceAddress> windowsLoopback{
        {address("127.0.0.1"), address("127.255.255.255")}};
    EXPECT_FALSE(quillet::isAnswerableSource(address("127.255.255.255"), windowsLoopback));
    EXPECT_TRUE(quillet::isAnswerableSource(address("127.0.0.1"), windowsLoopback));
}

namespace {

class Answers : public testing::Test {
protected:
    AnswerPolicy::Clock::time_point now{};
    int interfaceReads = 0;
    // A copy of the list above, so that a test can bring up an address without touching the
    // others.
    std::vector<InterfaceAddress> current = interfaces;
    // Both callbacks read the members declared before it, which are therefore ready when the
    // policy is built. They capture this, so the policy belongs to this fixture object.
    AnswerPolicy policy{{[this] {
                             ++interfaceReads;
                             return current;
                         },
                         [this] { return now; }}};

    // Moves the shared clock by step after each datagram and leaves it there, so a second call
    // carries on where the first one stopped.
    int answersWithin(const char* source, int datagrams, AnswerPolicy::Clock::duration step) {
        int answered = 0;
        for (int i = 0; i < datagrams; ++i, now += step)
            answered += policy.mayAnswer(address(source));
        return answered;
    }
};

} // namespace

TEST_F(Answers, OneSenderGetsAFewASecondWhateverItSends) {
    // 1000 datagrams 1 ms apart fill one second exactly, and three are answered. The next call
    // starts at 1000 ms, in a new window, and gets three more.
    EXPECT_EQ(answersWithin("10.77.0.9", 1000, 1ms), 3);
    EXPECT_EQ(answersWithin("10.77.0.9", 1000, 1ms), 3) << "the next second";
    EXPECT_EQ(answersWithin("10.77.0.9", 10, 1s), 10) << "a sender at a walking pace";
}

TEST_F(Answers, SendersAreCountedApart) {
    EXPECT_EQ(answersWithin("10.77.0.9", 5, 1ms), 3);
    EXPECT_EQ(answersWithin("10.77.0.8", 5, 1ms), 3);
    // The clock stands at 10 ms, so the first sender's window is still open and its three answers
    // are spent.
    EXPECT_EQ(answersWithin("10.77.0.9", 1, 1ms), 0);
}

TEST_F(Answers, ManySendersWithinASecondKeepTheMemoryBounded) {
    // A flood of forged sources: a bounded number is answered, then nobody new until the
    // window ends.
    int answered = 0;
    for (std::uint32_t i = 0; i < 100'000; ++i)
        answered += policy.mayAnswer(Ipv4Address{0x0B000000 + i});
    EXPECT_EQ(answered, static_cast<int>(quillet::SenderRateLimit::maxSenders));
    now += 1s;
    EXPECT_TRUE(policy.mayAnswer(address("10.77.0.9")));
}

TEST_F(Answers, InterfacesAreReadAgainAtMostOnceASecond) {
    // With no interface on that network yet, nothing marks this address as a broadcast, so it is
    // answered like any host.
    EXPECT_TRUE(policy.mayAnswer(address("10.88.0.255")));
    current.push_back({address("10.88.0.5"), address("10.88.0.255")}); // a new address comes up
    now += 500ms;
    EXPECT_TRUE(policy.mayAnswer(address("10.88.0.255"))) << "not known yet";
    EXPECT_EQ(interfaceReads, 1);
    now += 500ms;
    // A full second after the first read, the list is read again and now holds the broadcast
    // address. Just two answers went to this source before, so the limit per sender is not what
    // refuses it.
    EXPECT_FALSE(policy.mayAnswer(address("10.88.0.255")));
    EXPECT_EQ(interfaceReads, 2);
}

TEST(LocalInterfaces, ListsLoopback) {
    const auto found = quillet::localInterfaceAddresses();
    const auto isLoopback = [](const InterfaceAddress& i) { return i.address.value == 0x7F000001; };
    EXPECT_TRUE(std::ranges::any_of(found, isLoopback));
}
