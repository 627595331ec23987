// Receive-path benchmark on loopback. Run inside a network namespace of its own (see
// bench/run-receive-bench.sh): the program's port and its single-instance lock are then free.
//
// Figures, all from the same run and the same sender:
//  - datagrams a second taken by a plain recvfrom loop (the baseline), by socat writing them to a
//    file, and by the program's own receive path (listener, hand-over to the main thread,
//    classification, log line), each with the datagrams lost;
//  - bursts that fit the socket's receive buffer: the program must lose none;
//  - the latency from SendText in a second copy, in a namespace of its own, to the line showing
//    in this copy's log, median and 99th percentile, and that of the first message after a quiet
//    while (--latency-runs N repeats it);
//  - a stream of 0 datagrams leaves out the stream and the bursts;
//  - with --paced, delivered against offered rate from the other namespace (PacedReceive.h).
#include "app/Application.h"
#include "bench/net/BenchProcess.h"
#include "bench/net/NumberedLines.h"
#include "bench/net/PacedReceive.h"
#include "forms/About.h"
#include "forms/LogView.h"
#include "forms/Main.h"
#include "forms/Send.h"
#include "tray/NotifyIconService.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using bench::Clock;
using bench::NumberedLines;
using bench::seconds;
using bench::startInNamespace;
constexpr int datagramSize = 20;
constexpr auto idleEnd = std::chrono::milliseconds(300);

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Sends `count` datagrams of 20 bytes as fast as the socket takes them.
void sendStream(std::uint16_t port, int count) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto to = loopback(port);
    char payload[datagramSize + 1];
    for (int i = 0; i < count; ++i) {
        std::snprintf(payload, sizeof payload, "datagram %011d", i);
        ::sendto(s, payload, datagramSize, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
    ::close(s);
}

struct Result {
    const char* name;
    int sent;
    int received;
    double elapsed; // first send to last datagram taken
    double rate() const { return received / elapsed; }
};

void print(const Result& r, double baseline) {
    std::printf("%-34s %8d sent %8d taken %7d lost %10.0f /s  %5.2f x baseline\n", r.name, r.sent,
                r.received, r.sent - r.received, r.rate(), r.rate() / baseline);
}

Result plainLoop(std::uint16_t port, int count) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    const auto at = loopback(port);
    ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    timeval wait{0, 300000};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::atomic<int> received = 0;
    Clock::time_point last;
    std::thread receiver([&] {
        char buffer[8192];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        while (::recvfrom(s, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from),
                          &length) > 0) {
            ++received;
            last = Clock::now();
        }
    });
    const auto start = Clock::now();
    sendStream(port, count);
    receiver.join();
    ::close(s);
    return {"plain recvfrom loop", count, received, seconds(last - start)};
}

Result socatReceiver(std::uint16_t port, int count) {
    const auto file = std::filesystem::temp_directory_path() / "quillet-bench-socat.out";
    std::filesystem::remove(file);
    const std::string address = "UDP-RECV:" + std::to_string(port);
    const std::string output = "OPEN:" + file.string() + ",creat,trunc";
    const pid_t socat = ::fork();
    if (socat == 0) {
        ::execlp("socat", "socat", "-u", address.c_str(), output.c_str(), nullptr);
        ::_exit(127);
    }
    // Wait until socat holds the port: our own bind then fails.
    for (int i = 0; i < 500; ++i) {
        const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
        const auto at = loopback(port);
        const bool taken = ::bind(probe, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0;
        ::close(probe);
        if (taken)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const auto start = Clock::now();
    sendStream(port, count);
    const auto taken = bench::socatTaken(
        socat, file, [](Clock::time_point last) { return Clock::now() - last >= idleEnd; },
        std::chrono::milliseconds(1));
    return {"socat into a file", count, static_cast<int>(taken.bytes / datagramSize),
            seconds(taken.last - start)};
}

// The Send/Receive window's log, found by its control's name.
LogView* logView() {
    return SndForm->findChild<LogView*>(QStringLiteral("Rx"));
}

// Runs the event loop until no new line has come to the log for a while.
Result programReceivePath(const char* name, std::uint16_t port, int count) {
    SndForm->Presenter.Clearreceived1Click();
    NumberedLines lines(logView(), QLatin1String(": datagram "));
    auto last = Clock::now();
    const auto start = Clock::now();
    std::thread sender([&] { sendStream(port, count); });
    QTimer poll;
    QEventLoop loop;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (lines.countNew())
            last = Clock::now();
        else if (Clock::now() - last > idleEnd)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    sender.join();
    return {name, count, lines.counted(), seconds(last - start)};
}

// A program copy in another network namespace sends probes to this copy; each carries the time
// it was sent on the monotonic clock, which both processes share. Latency: from the sender's
// SendText to the line showing in this copy's log. The plain sockets and the two copies take
// turns, a block of probes at a time, so that a machine that runs faster or slower for a few
// seconds weighs on the baseline and on the program alike.
int probeCount = 2000;
constexpr int latencyBlocks = 10;
constexpr auto probeInterval = std::chrono::milliseconds(2);
// Each block's sender is a new process. Its first datagram, and the receiver's first after the
// other's turn, go through paths that no later probe takes again: a warm-up message goes first and
// is counted apart, on both sides alike, as the first message after a quiet while. A sender that
// ended right after its last probe would hold the processor with its ending before the receiver
// could take that probe, so each stays a while.
constexpr std::string_view warmUp = "warm-up ";
constexpr std::string_view probeMark = "probe ";
constexpr auto quietGap = std::chrono::milliseconds(50);

std::int64_t nowNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

// A run's latencies in microseconds: the probes, and each block's warm-up message.
struct Latencies {
    std::vector<double> probes;
    std::vector<double> firstAfterQuiet;
};

std::string timedText(std::string_view what) {
    return std::string(what) + std::to_string(nowNanoseconds());
}

double microsSince(std::int64_t arrived, std::int64_t sent) {
    return static_cast<double>(arrived - sent) / 1000.0;
}

struct Percentiles {
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
};

Percentiles percentiles(std::vector<double> micros) {
    if (micros.empty())
        return {};
    std::sort(micros.begin(), micros.end());
    return {micros.size(), micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

// The baseline: plain sockets on both sides, the same probes at the same pace; adds a block of
// `count` probes to `latencies`.
void plainLatencyFrom(const char* peerNamespace, const char* ownAddress, std::uint16_t port,
                      int count, Latencies& latencies) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    ::bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    timeval wait{2, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const pid_t sender =
        startInNamespace(peerNamespace, {"--send-plain-probes", ownAddress, std::to_string(port),
                                         std::to_string(count)});
    char buffer[64];
    ssize_t length = 0;
    for (int taken = 0; taken < count && (length = ::recv(s, buffer, sizeof buffer - 1, 0)) > 0;) {
        const auto arrived = nowNanoseconds();
        buffer[length] = '\0';
        const std::string_view text(buffer);
        if (text.starts_with(warmUp)) {
            latencies.firstAfterQuiet.push_back(
                microsSince(arrived, std::atoll(buffer + warmUp.size())));
            continue;
        }
        ++taken;
        latencies.probes.push_back(microsSince(arrived, std::atoll(buffer + probeMark.size())));
    }
    ::waitpid(sender, nullptr, 0);
    ::close(s);
}

void sendPlainProbes(const char* address, std::uint16_t port) {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &to.sin_addr);
    const std::string first = timedText(warmUp);
    ::sendto(s, first.data(), first.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    std::this_thread::sleep_for(quietGap);
    for (int i = 0; i < probeCount; ++i) {
        const std::string probe = timedText(probeMark);
        ::sendto(s, probe.data(), probe.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
        std::this_thread::sleep_for(probeInterval);
    }
    ::close(s);
}

// Adds a block of `count` probes from the other copy to `latencies`; the log goes on from the
// lines it holds.
void programLatencyFrom(const char* peerNamespace, const char* ownAddress, int count,
                        Latencies& latencies) {
    std::vector<double>& micros = latencies.probes;
    const std::size_t wanted = micros.size() + static_cast<std::size_t>(count);
    LogView* log = logView();
    std::size_t seen = log->position().lineCount();
    QEventLoop loop;
    QObject::connect(log, &LogView::linesChanged, &loop, [&] {
        const auto arrived = nowNanoseconds();
        for (; seen < log->position().lineCount(); ++seen) {
            const QString line = log->lineText(seen);
            const auto sentAt = [&](QLatin1String mark) -> std::optional<std::int64_t> {
                const auto at = line.indexOf(mark);
                if (at < 0)
                    return std::nullopt;
                return line.mid(at + mark.size()).toLongLong();
            };
            if (const auto sent = sentAt(QLatin1String(": probe ")))
                micros.push_back(microsSince(arrived, *sent));
            else if (const auto first = sentAt(QLatin1String(": warm-up ")))
                latencies.firstAfterQuiet.push_back(microsSince(arrived, *first));
        }
        if (micros.size() == wanted)
            loop.quit();
    });
    const pid_t sender =
        startInNamespace(peerNamespace, {"--send-probes", ownAddress, std::to_string(count)});
    // The sender ends when it has sent all; what has not come a second later is lost.
    QTimer reap;
    QObject::connect(&reap, &QTimer::timeout, &loop, [&] {
        if (::waitpid(sender, nullptr, WNOHANG) == sender) {
            reap.stop();
            QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        }
    });
    reap.start(50);
    loop.exec();
    if (reap.isActive())
        ::waitpid(sender, nullptr, 0);
}

void latencyFrom(const char* peerNamespace, const char* ownAddress, std::uint16_t plainPort) {
    SndForm->Presenter.Clearreceived1Click();
    Latencies plainRun;
    Latencies programRun;
    for (int block = 0; block < latencyBlocks; ++block) {
        // The probes split as evenly as they go; the first blocks take what is left over.
        const int count = probeCount / latencyBlocks + (block < probeCount % latencyBlocks ? 1 : 0);
        plainLatencyFrom(peerNamespace, ownAddress, plainPort, count, plainRun);
        programLatencyFrom(peerNamespace, ownAddress, count, programRun);
    }
    const Percentiles plain = percentiles(std::move(plainRun.probes));
    const Percentiles program = percentiles(std::move(programRun.probes));
    const Percentiles plainFirst = percentiles(std::move(plainRun.firstAfterQuiet));
    const Percentiles programFirst = percentiles(std::move(programRun.firstAfterQuiet));
    std::printf("send-to-logged latency, %d messages %lld ms apart from another namespace:\n",
                probeCount, static_cast<long long>(probeInterval.count()));
    for (const auto& [name, figures] :
         {std::pair{"plain sockets (baseline)", plain}, std::pair{"between two copies", program}})
        std::printf("  %-26s %5zu arrived  median %6.0f us (%5.2f x)  99th percentile %6.0f us "
                    "(%5.2f x)\n",
                    name, figures.count, figures.median, figures.median / plain.median, figures.p99,
                    figures.p99 / plain.p99);
    std::printf("  first message after the other's turn: plain sockets %zu, median %.0f us; "
                "between two copies %zu, median %.0f us (%.2f x)\n",
                plainFirst.count, plainFirst.median, programFirst.count, programFirst.median,
                plainFirst.median > 0 ? programFirst.median / plainFirst.median : 0.0);
}

// The other copy: sends the probes one at a time, as a user's SendText does, then ends.
void sendProbes(const char* address, int count) {
    QEventLoop loop;
    QTimer pace;
    int sent = 0;
    SndForm->SendText(timedText(warmUp), address);
    QObject::connect(&pace, &QTimer::timeout, &loop, [&] {
        SndForm->SendText(timedText(probeMark), address);
        if (++sent == count) {
            pace.stop();
            QTimer::singleShot(quietGap, &loop, &QEventLoop::quit);
        }
    });
    QTimer::singleShot(quietGap, &loop, [&] { pace.start(probeInterval); });
    loop.exec();
}

// The tray is no part of the receive path, and the benchmark runs without a desktop.
class NoTray final : public quillet::NotifyIconService {
public:
    bool add(const quillet::TNotifyIconData&) override { return true; }
    bool modify(const quillet::TNotifyIconData&) override { return true; }
    bool remove(const quillet::TNotifyIconData&) override { return true; }
};

// The offscreen platform warns at every raise of the window; that says nothing about the program.
QtMessageHandler standardMessageHandler = nullptr;

void quietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& text) {
    if (text.contains(QLatin1String("does not support raise")))
        return;
    if (standardMessageHandler)
        standardMessageHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--send-plain-probes") {
        probeCount = std::stoi(args[3]);
        sendPlainProbes(args[1].c_str(), static_cast<std::uint16_t>(std::stoi(args[2])));
        return 0;
    }
    if (args.size() == 5 && args[0] == "--send-paced") {
        bench::sendPaced(args[1].c_str(), static_cast<std::uint16_t>(std::stoi(args[2])),
                         std::stoi(args[3]), std::stoi(args[4]));
        return 0;
    }
    standardMessageHandler = qInstallMessageHandler(quietOffscreenWarnings);
    TApplication application(argc, argv);
    application.title = QStringLiteral("Quillet");
    application.useNotifyIconService(std::make_unique<NoTray>());
    application.createForm(Form1, application);
    application.createForm(AbtForm);
    application.createForm(SndForm, sendWindowLinks(application, Form1->Link,
                                                    std::bind_front(&TForm1::receiveFlag, Form1)));
    // The window builds its controls when the first message brings it up; the figures are of
    // the messages after that.
    SndForm->buildControls();
    QEventLoop settle; // let the start-up status request pass
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    if (args.size() == 3 && args[0] == "--send-probes") {
        sendProbes(args[1].c_str(), std::stoi(args[2]));
        application.destroyForms();
        return 0;
    }
    if (!SndForm->listening()) {
        std::fprintf(stderr, "the program's port is taken; run this in a namespace of its own\n");
        return 1;
    }
    const auto port = static_cast<std::uint16_t>(SndForm->port());
    int stream = 200000;
    const char* peerNamespace = nullptr;
    const char* ownAddress = nullptr;
    int latencyRuns = 1;
    bench::PacedPlan paced;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto more = args.size() - i - 1;
        if (args[i] == "--latency-from" && more >= 2) {
            peerNamespace = args[i + 1].c_str();
            ownAddress = args[i + 2].c_str();
            i += 2;
        } else if (args[i] == "--latency-runs" && more >= 1) {
            latencyRuns = std::stoi(args[++i]);
        } else if (args[i] == "--probes" && more >= 1) {
            probeCount = std::stoi(args[++i]);
        } else if (args[i] == "--paced" && more >= 3) { // RATE,RATE,... SECONDS REPEATS
            std::stringstream rates(args[++i]);
            for (std::string rate; std::getline(rates, rate, ',');)
                paced.rates.push_back(std::stoi(rate));
            paced.secondsPerRun = std::stod(args[++i]);
            paced.repeats = std::stoi(args[++i]);
        } else {
            stream = std::stoi(args[i]);
        }
    }

    if (stream > 0) {
        const int burst = 150; // well inside the default receive buffer
        std::printf("stream of %d datagrams of %d bytes, unpaced, on loopback\n", stream,
                    datagramSize);
        const Result plain = plainLoop(static_cast<std::uint16_t>(port + 1), stream);
        const Result socat = socatReceiver(static_cast<std::uint16_t>(port + 2), stream);
        const Result program = programReceivePath("program's receive path", port, stream);
        print(plain, plain.rate());
        print(socat, plain.rate());
        print(program, plain.rate());

        int burstLost = 0;
        for (int i = 0; i < 20; ++i) {
            const Result r = programReceivePath("burst", port, burst);
            burstLost += r.sent - r.received;
        }
        std::printf("20 bursts of %d datagrams (inside the receive buffer): %d lost\n", burst,
                    burstLost);
    }
    if (peerNamespace) {
        for (int run = 0; run < latencyRuns; ++run)
            latencyFrom(peerNamespace, ownAddress, static_cast<std::uint16_t>(port + 3));
        if (!paced.rates.empty()) {
            paced.peerNamespace = peerNamespace;
            paced.ownAddress = ownAddress;
            paced.programPort = port;
            bench::measurePacedReceive(paced);
        }
    } else
        std::printf("send-to-logged latency: give --latency-from NAMESPACE ADDRESS\n");
    application.destroyForms();
    return 0;
}
