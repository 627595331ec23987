// Receive-path benchmark on loopback. Run inside a network namespace of its own (see
// bench/run-receive-bench.sh): the program's port and its single-instance lock are then free.
//
// Figures, all from the same run and the same sender:
//  - datagrams a second taken by a plain recvfrom loop (the baseline), by socat writing them to a
//    file, and by the program's own receive path (listener, hand-over to the main thread,
//    classification, log line), each with the datagrams lost;
//  - bursts that fit the socket's receive buffer: the program must lose none;
//  - the latency from SendText to the line showing in the log, median and 99th percentile.
#include "app/Application.h"
#include "forms/About.h"
#include "forms/Main.h"
#include "forms/Send.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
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

namespace {

using Clock = std::chrono::steady_clock;
constexpr int datagramSize = 20;
constexpr auto idleEnd = std::chrono::milliseconds(300);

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
    std::uintmax_t size = 0;
    auto last = Clock::now();
    while (Clock::now() - last < idleEnd) {
        std::error_code error;
        const auto now = std::filesystem::file_size(file, error);
        if (!error && now != size) {
            size = now;
            last = Clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::kill(socat, SIGTERM);
    ::waitpid(socat, nullptr, 0);
    std::filesystem::remove(file);
    return {"socat into a file", count, static_cast<int>(size / datagramSize),
            seconds(last - start)};
}

int logLines() {
    const int blocks = SndForm->Rx->document()->blockCount();
    return SndForm->Rx->document()->isEmpty() ? 0 : blocks;
}

// Runs the event loop until the log has stopped growing for a while.
Result programReceivePath(const char* name, std::uint16_t port, int count) {
    SndForm->Clearreceived1Click();
    int lines = 0;
    auto last = Clock::now();
    const auto start = Clock::now();
    std::thread sender([&] { sendStream(port, count); });
    QTimer poll;
    QEventLoop loop;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const int now = logLines();
        if (now != lines) {
            lines = now;
            last = Clock::now();
        } else if (Clock::now() - last > idleEnd) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
    sender.join();
    return {name, count, lines, seconds(last - start)};
}

void latency(int rounds) {
    SndForm->Clearreceived1Click();
    std::vector<double> micros;
    micros.reserve(static_cast<std::size_t>(rounds));
    QEventLoop loop;
    Clock::time_point sentAt;
    auto sendOne = [&] {
        sentAt = Clock::now();
        SndForm->SendText("latency probe", "127.0.0.1");
    };
    QObject::connect(SndForm->Rx->document(), &QTextDocument::contentsChanged, &loop, [&] {
        if (SndForm->Rx->document()->isEmpty())
            return;
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sentAt).count());
        if (static_cast<int>(micros.size()) == rounds)
            loop.quit();
        else
            QTimer::singleShot(0, &loop, sendOne);
    });
    QTimer::singleShot(0, &loop, sendOne);
    loop.exec();
    std::sort(micros.begin(), micros.end());
    std::printf(
        "send-to-logged latency over %d messages: median %.0f us, 99th percentile %.0f us\n",
        rounds, micros[micros.size() / 2], micros[micros.size() * 99 / 100]);
}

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
    standardMessageHandler = qInstallMessageHandler(quietOffscreenWarnings);
    TApplication application(argc, argv);
    application.Title = QStringLiteral("Quillet");
    application.CreateForm(Form1);
    application.CreateForm(AbtForm);
    application.CreateForm(SndForm);
    if (!SndForm->IdUDPServer1->active()) {
        std::fprintf(stderr, "the program's port is taken; run this in a namespace of its own\n");
        return 1;
    }
    const auto port = static_cast<std::uint16_t>(SndForm->IdUDPClient1->port());
    QEventLoop settle; // let the start-up status request pass
    QTimer::singleShot(200, &settle, &QEventLoop::quit);
    settle.exec();

    const int stream = argc > 1 ? std::stoi(argv[1]) : 200000;
    const int burst = 150; // well inside the default receive buffer
    std::printf("stream of %d datagrams of %d bytes, unpaced, on loopback\n", stream, datagramSize);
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
    latency(2000);
    application.DestroyForms();
    return 0;
}
