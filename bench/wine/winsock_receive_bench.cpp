// Receive-path benchmark for the Windows build, run under Wine on loopback (see
// bench/run-wine-receive-bench.sh).
//
// Figures, all from the same run and the same sender (a thread sending 20-byte datagrams as fast
// as Winsock takes them):
//  - datagrams a second taken by a plain Winsock recvfrom loop (the baseline);
//  - the same for the program's receive path: the server's listener, the hand-over of each batch
//    to a main thread through its Windows message queue, and the receive rules making one log
//    line per datagram; with the datagrams lost and the ratio to the baseline;
//  - bursts that fit the socket's receive buffer, which neither may lose.
//
// With --listen PORT it is only the plain loop, as a receiver on a test host for
// bench/wine_log_bench.py: bound to all addresses at PORT with the program's receive buffer, it
// takes datagrams until none has come for a second, then prints "taken N in S s", from the first
// datagram to the last.
#include "core/messaging/MessageExchange.h"
#include "core/net/HandOver.h"
#include "core/net/UdpServer.h"
#include "core/text/AnsiCodePage.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <winsock2.h>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int datagramSize = 20;
constexpr DWORD idleEndMs = 300;
constexpr UINT runJob = WM_APP + 1;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::uint16_t freePort() {
    const SOCKET probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    auto address = loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::closesocket(probe);
    return ntohs(address.sin_port);
}

// Sends `count` datagrams of 20 bytes as fast as the socket takes them.
void sendStream(std::uint16_t port, int count) {
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto to = loopback(port);
    char payload[datagramSize + 1];
    for (int i = 0; i < count; ++i) {
        std::snprintf(payload, sizeof payload, "datagram %011d", i);
        ::sendto(s, payload, datagramSize, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::closesocket(s);
}

struct Result {
    const char* name;
    int sent;
    int received;
    double elapsed;  // first send to last datagram taken
    int batches = 0; // hand-overs to the main thread
    double rate() const { return elapsed > 0 ? received / elapsed : 0; }
};

void print(const Result& r, double baseline) {
    std::printf("%-40s %8d sent %8d taken %7d lost %10.0f /s  %5.2f x baseline\n", r.name, r.sent,
                r.received, r.sent - r.received, r.rate(), baseline > 0 ? r.rate() / baseline : 0);
}

Result plainLoop(const char* name, int count) {
    const std::uint16_t port = freePort();
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto at = loopback(port);
    ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    DWORD wait = idleEndMs;
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    int received = 0;
    Clock::time_point last;
    std::thread receiver([&] {
        char buffer[8192];
        sockaddr_in from{};
        int length = sizeof from;
        while (::recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                          &length) > 0) {
            ++received;
            last = Clock::now();
        }
    });
    const auto start = Clock::now();
    sendStream(port, count);
    receiver.join();
    ::closesocket(s);
    return {name, count, received, received ? seconds(last - start) : 0};
}

// The main thread's side of the hand-over: jobs arrive as thread messages, as they would at the
// program's window.
class MessageQueueHandOver final : public quillet::HandOver {
public:
    explicit MessageQueueHandOver(DWORD mainThread) : mainThread_(mainThread) {}
    void post(std::function<void()> job) override {
        auto* carried = new std::function<void()>(std::move(job));
        if (!::PostThreadMessageW(mainThread_, runJob, 0, reinterpret_cast<LPARAM>(carried)))
            delete carried;
    }

private:
    DWORD mainThread_;
};

// The Send/Receive window as the receive rules see it: the log is kept, the rest is ignored.
class BenchWindow final : public quillet::MessageWindow,
                          public quillet::TextSender,
                          public quillet::StateReplySink {
public:
    std::string hostText() const override { return host_; }
    void setHostText(const std::string& host) override { host_ = host; }
    std::string messageText() const override { return {}; }
    void setMessageText(const std::string&) override {}
    void addLogLine(const std::string& line) override {
        log.push_back(line);
        last = Clock::now();
    }
    void setStatusText(const std::string&) override {}
    void showAndBringToFront() override {}
    bool receiveFlag() const override { return true; }
    void SendText(const std::string&, const std::string&) override {}
    void ApplyStateReply(const std::string&, char) override {}

    std::vector<std::string> log;
    Clock::time_point last;

private:
    std::string host_;
};

// Runs jobs until none has come for idleEndMs after `sent` was set; counts them.
int runMainLoop(const std::atomic<bool>& sent) {
    int jobs = 0;
    for (;;) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == runJob) {
                auto* job = reinterpret_cast<std::function<void()>*>(message.lParam);
                (*job)();
                delete job;
                ++jobs;
            }
        }
        const DWORD woke = ::MsgWaitForMultipleObjects(0, nullptr, FALSE, idleEndMs, QS_ALLINPUT);
        if (woke == WAIT_TIMEOUT && sent)
            return jobs;
    }
}

Result programReceivePath(const char* name, int count) {
    MSG message;
    ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // this thread gets its queue now
    MessageQueueHandOver handOver(::GetCurrentThreadId());
    BenchWindow window;
    const auto legacyText = quillet::makeAnsiCodePage(static_cast<int>(::GetACP()));
    quillet::MessageExchange exchange(window, window, window, *legacyText);
    quillet::UdpServer server(
        handOver, [&](const quillet::ReceivedDatagram& d) { exchange.datagramReceived(d); },
        [](std::exception_ptr) { std::fputs("a handler failed\n", stderr); });
    const std::uint16_t port = freePort();
    server.setDefaultPort(port);
    server.open();

    std::atomic<bool> sent = false;
    const auto start = Clock::now();
    std::thread sender([&] {
        sendStream(port, count);
        sent = true;
    });
    const int batches = runMainLoop(sent);
    sender.join();
    server.close();
    runMainLoop(sent); // jobs still queued find the server closed and only go
    const int received = static_cast<int>(window.log.size());
    return {name, count, received, received ? seconds(window.last - start) : 0, batches};
}

int listenOnly(std::uint16_t port) {
    const SOCKET s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    const int buffer = quillet::UdpServer::receiveBufferBytes;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer);
    if (::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0) {
        std::fprintf(stderr, "bind: Winsock error %d\n", ::WSAGetLastError());
        return 1;
    }
    std::puts("listening");
    std::fflush(stdout);
    std::vector<char> data(quillet::UdpServer::bufferSize);
    sockaddr_in from{};
    int length = sizeof from;
    // The first datagram may be a while coming; after it, a second without any ends the loop.
    ::recvfrom(s, data.data(), static_cast<int>(data.size()), 0, reinterpret_cast<sockaddr*>(&from),
               &length);
    const auto first = Clock::now();
    auto last = first;
    int taken = 1;
    const DWORD wait = 1000;
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&wait), sizeof wait);
    for (;;) {
        length = sizeof from;
        const int got = ::recvfrom(s, data.data(), static_cast<int>(data.size()), 0,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (got < 0 && ::WSAGetLastError() == WSAETIMEDOUT)
            break;
        ++taken;
        last = Clock::now();
    }
    ::closesocket(s);
    std::printf("taken %d in %.3f s\n", taken, seconds(last - first));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    WSADATA data{};
    ::WSAStartup(MAKEWORD(2, 2), &data);
    if (argc > 2 && std::string(argv[1]) == "--listen") {
        const int result = listenOnly(static_cast<std::uint16_t>(std::atoi(argv[2])));
        ::WSACleanup();
        return result;
    }
    const int count = argc > 1 ? std::atoi(argv[1]) : 20000;

    std::printf("Receive path under Wine, %d datagrams of %d bytes on loopback\n", count,
                datagramSize);
    const Result plain = plainLoop("plain Winsock recvfrom loop", count);
    const Result program = programReceivePath("receive path (listener, hand-over, log)", count);
    print(plain, plain.rate());
    print(program, plain.rate());
    std::printf("receive path: %d batches handed over, %.1f datagrams each on average\n",
                program.batches, program.batches ? double(program.received) / program.batches : 0);

    constexpr int burst = 150; // well inside the default receive buffer
    constexpr int bursts = 10;
    int plainLost = 0;
    int programLost = 0;
    for (int i = 0; i < bursts; ++i) {
        const Result p = plainLoop("burst", burst);
        plainLost += p.sent - p.received;
        const Result r = programReceivePath("burst", burst);
        programLost += r.sent - r.received;
    }
    std::printf("%d bursts of %d datagrams (inside the receive buffer): plain loop lost %d, "
                "receive path lost %d\n",
                bursts, burst, plainLost, programLost);
    ::WSACleanup();
    return 0;
}
