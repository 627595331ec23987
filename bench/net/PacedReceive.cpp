/*
 * Measures how many paced datagrams reach three receivers at each offered rate: a plain recvfrom
 * loop, socat writing to a file, and the program's own window. The three run one after another,
 * each on its own port, and each receiver is set up before its PacedSender starts this benchmark
 * again in the other namespace. The totals that sendPaced() prints there come back through a pipe.
 * A run ends when quietSince() sees silence, and only then does offer() read the totals.
 */
#include "bench/net/PacedReceive.h"

#include "bench/net/BenchProcess.h"
#include "bench/net/NumberedLines.h"
#include "forms/LogView.h"
#include "forms/Send.h"

#include <QEventLoop>
#include <QTimer>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {
namespace {

// payloadFormat gives 6 characters and 14 digits, so 20 bytes without the terminating zero. The
// two must change together: sendPaced() cuts each payload at this size and socat() divides by it.
constexpr int datagramSize = 20;
constexpr auto idleEnd = std::chrono::milliseconds(300);
constexpr auto payloadFormat = "paced %014d";

sockaddr_in anyAddress(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    return address;
}

// One paced sender in the other namespace; what it reports comes back through a pipe.
class PacedSender {
public:
    // A rate of 20000 for half a second asks for 10000 datagrams. The sending process starts here,
    // so the receiver should already hold its port.
    PacedSender(const PacedPlan& plan, std::uint16_t port, int rate)
        : count_(static_cast<int>(rate * plan.secondsPerRun)) {
        int ends[2];
        if (::pipe(ends) != 0)
            throw std::runtime_error("pipe");
        pid_ = startInNamespace(plan.peerNamespace,
                                {"--send-paced", plan.ownAddress, std::to_string(port),
                                 std::to_string(rate), std::to_string(count_)},
                                ends[1]);
        ::close(ends[1]);
        // The parent has closed its copy of the write end, so a child that exits without a report
        // gives offer() an end of file instead of an endless wait.
        report_ = ends[0];
    }
    ~PacedSender() {
        if (!done())
            ::waitpid(pid_, nullptr, 0);
        ::close(report_);
    }
    PacedSender(const PacedSender&) = delete;
    PacedSender& operator=(const PacedSender&) = delete;

    bool done() {
        // Reaps the child at most once; doneAt_ is when its end was noticed, not when it happened.
        if (!done_ && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            done_ = true;
            doneAt_ = Clock::now();
        }
        return done_;
    }
    // Done, and nothing has come for a while since.
    bool quietSince(Clock::time_point lastArrival) {
        // Both gaps must pass, since datagrams still queued can arrive after the sender has gone.
        // With the end noticed at 2.0 s and the last arrival at 2.1 s, the run is over just after
        // 2.4 s.
        const auto now = Clock::now();
        return done() && now - doneAt_ > idleEnd && now - lastArrival > idleEnd;
    }
    // Sent datagrams and the seconds the sending took.
    std::pair<int, double> offer() {
        char text[64] = {};
        const auto length = ::read(report_, text, sizeof text - 1);
        int sent = 0;
        double taken = 0;
        // A missing or unreadable report gives zeros, which measurePacedReceive() prints as a
        // ratio of 0.
        if (length <= 0 || std::sscanf(text, "sent %d %lf", &sent, &taken) != 2)
            return {0, 0.0};
        return {sent, taken};
    }

private:
    int count_;
    pid_t pid_ = -1;
    int report_ = -1;
    bool done_ = false;
    Clock::time_point doneAt_;
};

int plainLoop(const PacedPlan& plan, std::uint16_t port, int rate, std::pair<int, double>& offer) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto at = anyAddress(port);
    ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    // The 50 ms limit makes recvfrom return when nothing comes, so that quietSince() is asked
    // again; without it the loop would hang after the last datagram.
    timeval wait{0, 50000};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    PacedSender sender(plan, port, rate);
    int received = 0;
    auto last = Clock::now();
    char buffer[8192];
    while (!sender.quietSince(last)) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        while (::recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                          &length) > 0) {
            ++received;
            last = Clock::now();
        }
    }
    ::close(s);
    offer = sender.offer();
    return received;
}

int socat(const PacedPlan& plan, std::uint16_t port, int rate, std::pair<int, double>& offer) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("quillet-bench-paced-" + std::to_string(::getpid()) + ".out");
    std::filesystem::remove(file);
    const std::string address = "UDP-RECV:" + std::to_string(port);
    const std::string output = "OPEN:" + file.string() + ",creat,trunc";
    const pid_t socat = ::fork();
    if (socat == 0) {
        ::execlp("socat", "socat", "-u", address.c_str(), output.c_str(), nullptr);
        ::_exit(127);
    }
    for (int i = 0; i < 500; ++i) { // until socat holds the port: our own bind then fails
        const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
        const auto at = anyAddress(port);
        const bool taken = ::bind(probe, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0;
        ::close(probe);
        if (taken)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    PacedSender sender(plan, port, rate);
    const auto taken = socatTaken(
        socat, file, [&](Clock::time_point last) { return sender.quietSince(last); },
        std::chrono::milliseconds(20));
    offer = sender.offer();
    // The file holds the payloads end to end with no marks between them, so the count comes from
    // its size: 100000 bytes are 5000 datagrams.
    return static_cast<int>(taken.bytes / datagramSize);
}

int programReceivePath(const PacedPlan& plan, int rate, std::pair<int, double>& offer) {
    SndForm->Presenter.Clearreceived1Click();
    const LogView* log = SndForm->findChild<LogView*>(QStringLiteral("Rx"));
    NumberedLines lines(log, QLatin1String(": paced "));
    auto last = Clock::now();
    QEventLoop loop;
    // Connected before the sender starts, so that the first lines move the time of the last
    // arrival too.
    QObject::connect(log, &LogView::linesChanged, &loop, [&] {
        if (lines.countNew())
            last = Clock::now();
    });
    PacedSender sender(plan, plan.programPort, rate);
    QTimer poll;
    // The end of a run is a silence, which no arrival can report, so a timer asks for it every 50
    // ms.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (sender.quietSince(last))
            loop.quit();
    });
    poll.start(50);
    loop.exec();
    offer = sender.offer();
    return lines.counted();
}

} // namespace

void measurePacedReceive(const PacedPlan& plan) {
    std::printf("delivered against offered rate, datagrams of %d bytes from another namespace, "
                "%.1f s a run\n",
                datagramSize, plan.secondsPerRun);
    for (int round = 0; round < plan.repeats; ++round) {
        for (const int rate : plan.rates) {
            std::pair<int, double> offer;
            // The receiver runs as an argument of show() and fills offer before the body reads it
            // through the reference. 10000 sent and 9800 received print 0.980.
            const auto show = [&](const char* name, int received) {
                std::printf("paced %-7s offered %7d sent %8d in %.4f s received %8d (%.3f)\n", name,
                            rate, offer.first, offer.second, received,
                            offer.first ? static_cast<double>(received) / offer.first : 0.0);
                std::fflush(stdout);
            };
            const auto plainPort = static_cast<std::uint16_t>(plan.programPort + 1);
            const auto socatPort = static_cast<std::uint16_t>(plan.programPort + 2);
            show("plain", plainLoop(plan, plainPort, rate, offer));
            show("socat", socat(plan, socatPort, rate, offer));
            show("program", programReceivePath(plan, rate, offer));
        }
    }
}

void sendPaced(const char* address, std::uint16_t port, int rate, int count) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = anyAddress(port);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    // The sender wakes every quarter of a millisecond and sends what has come due since in one
    // call, so it leaves the processor to the receivers in between (the machine may have two).
    constexpr auto tick = std::chrono::microseconds(250);
    constexpr int most = 1024; // a tick's worth at four million a second
    // At 100000 a second the step is 10000 ns, so a tick has about 25 datagrams due.
    const auto step = std::chrono::nanoseconds(1'000'000'000LL / rate);
    std::vector<std::array<char, 32>> payloads(most);
    std::vector<iovec> vectors(most);
    std::vector<mmsghdr> headers(most);
    const auto start = Clock::now();
    int sent = 0;
    for (auto wake = start; sent < count; wake += tick) {
        std::this_thread::sleep_until(wake);
        const auto now = Clock::now();
        int due = 0;
        // Due times are reckoned from the start, not from the last wake, so a late wake sends what
        // it missed and the rate does not drift. What exceeds one batch waits for the next pass.
        for (; due < most && sent + due < count && start + (sent + due) * step <= now; ++due) {
            std::snprintf(payloads[due].data(), payloads[due].size(), payloadFormat, sent + due);
            vectors[due] = {payloads[due].data(), datagramSize};
            headers[due] = {};
            headers[due].msg_hdr.msg_name = &to;
            headers[due].msg_hdr.msg_namelen = sizeof to;
            headers[due].msg_hdr.msg_iov = &vectors[due];
            headers[due].msg_hdr.msg_iovlen = 1;
        }
        for (int done = 0; done < due;) {
            const int now = ::sendmmsg(s, headers.data() + done, due - done, 0);
            done += now > 0 ? now : due - done; // a refused send counts as sent and lost
        }
        sent += due;
    }
    const double taken = seconds(Clock::now() - start);
    ::close(s);
    // PacedSender::offer() parses this line, so the word and the order of the numbers must match
    // its format.
    std::printf("sent %d %.6f\n", count, taken);
}

} // namespace bench
