#pragma once

#include <cstdint>
#include <vector>

namespace bench {

// Delivered against offered rate: a sender in another network namespace sends datagrams of 20
// bytes at a steady pace to a plain recvfrom loop, to socat and to the program's receive path, in
// turns, each rate `repeats` times; every run prints one line "paced <receiver> offered ...".
struct PacedPlan {
    const char* peerNamespace = nullptr;
    const char* ownAddress = nullptr;
    std::uint16_t programPort = 0;
    std::vector<int> rates;
    double secondsPerRun = 1.0;
    int repeats = 1;
};

void measurePacedReceive(const PacedPlan& plan);

// The sending end, run in the other namespace: `count` datagrams at `rate` a second, each sent
// when its time has come (a sender that was held up catches up at once, as a real one does).
// Prints "sent <count> <seconds>".
void sendPaced(const char* address, std::uint16_t port, int rate, int count);

} // namespace bench
