/*
 * Runs UdpServer and UdpClient against real loopback sockets, covering delivery, error texts,
 * teardown and batching. The hand-over object given to a server decides who reads and when its
 * handlers run: DirectHandOver runs them at once on the listener thread, QueuedHandOver keeps them
 * until the test calls runAll(), and PumpedHandOver reads when the test calls pump(). Handlers
 * record what they get, and the tests compare the record. Ports come from freeUdpPort(), and a
 * server's port is set before it is opened.
 */
#include "core/net/DatagramWatch.h"
#include "core/net/NetError.h"
#include "core/net/SocketCalls.h"
#include "core/net/UdpClient.h"
#include "core/net/UdpServer.h"

#include "tests/core/net/PumpedHandOver.h"
#include "tests/core/net/QueuedHandOver.h"
#include "tests/core/net/SocketSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using quillet::NetError;
using quillet::ReceivedDatagram;
using quillet::UdpClient;
using quillet::UdpServer;
using quillet::testing::PumpedHandOver;
using quillet::testing::QueuedHandOver;

namespace {

// Runs each hand-over at once on the listener thread.
class DirectHandOver final : public quillet::HandOver {
public:
    void post(std::function<void()> job) override { job(); }
};

// Collects what the server hands over, thread-safely.
class Inbox {
public:
    void add(const ReceivedDatagram& datagram) {
        std::lock_guard lock(mutex_);
        received_.push_back(datagram);
        arrived_.notify_all();
    }
    // Returns a copy as soon as `count` datagrams are in, or whatever has come after 5 seconds. A
    // short result is therefore possible, and callers check the size before indexing.
    std::vector<ReceivedDatagram> waitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, 5s, [&] { return received_.size() >= count; });
        return received_;
    }
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<ReceivedDatagram> received_;
};

// Returns the text of a NetError thrown by the action. "no error" makes a missing exception show
// up as a text mismatch; an exception that is not a std::exception-based NetError passes through
// and fails the test.
std::string errorText(const std::function<void()>& action) {
    try {
        action();
    } catch (const NetError& error) {
        return error.what();
    }
    return "no error";
}

// Opens `server` on a free port; the client it returns sends there over loopback.
UdpClient openOnLoopback(UdpServer& server) {
    // The server is opened before the client is returned, so a first datagram sent at once already
    // finds a bound socket.
    const auto port = quillet::testing::freeUdpPort();
    server.setDefaultPort(port);
    server.open();
    UdpClient client;
    client.setHost("127.0.0.1");
    client.setPort(port);
    return client;
}

// Sends "first" and, while its batch waits for the main thread, `more`; then runs both batches.
void sendBehindAWaitingBatch(UdpClient& client, QueuedHandOver& handOver,
                             const std::vector<std::string>& more) {
    client.send("first");
    ASSERT_TRUE(handOver.waitForJob(5s));
    for (const auto& text : more)
        client.send(text);
    // The listener does not read on until its first batch has run, so these datagrams gather in
    // the socket.
    std::this_thread::sleep_for(200ms); // loopback delivers them all meanwhile
    // Running the first batch releases the listener, which reads what has gathered and posts it as
    // the second batch. There are exactly two runAll() calls, so anything split off into a third
    // batch would stay unhandled.
    handOver.runAll();
    ASSERT_TRUE(handOver.waitForJob(5s));
    handOver.runAll();
}

// Who reads the socket: the server's listener thread, or the main loop itself.
enum class Reader { listenerThread, mainLoop };

// Runs each test once per Reader value, with a fresh server and client on a newly chosen port.
class UdpLoopback : public testing::TestWithParam<Reader> {
protected:
    void SetUp() override {
        port = quillet::testing::freeUdpPort();
        server.setDefaultPort(port);
        server.open();
        client.setPort(port);
        client.setHost("127.0.0.1");
    }

    std::vector<ReceivedDatagram> waitFor(std::size_t count) {
        // With the main loop as reader, nothing is received unless pump() is called, so this turns
        // the loop until enough has come or 5 seconds have passed. With a listener thread the wait
        // inside the inbox is enough.
        if (GetParam() == Reader::mainLoop)
            for (auto until = std::chrono::steady_clock::now() + 5s;
                 inbox.size() < count && std::chrono::steady_clock::now() < until;
                 std::this_thread::sleep_for(1ms))
                pumped.pump();
        return inbox.waitFor(count);
    }

    // The order of these members matters. The server is built from handOver and its handlers use
    // inbox and errors, so all of these come first; destruction runs in reverse, so the server
    // goes before anything its handlers touch.
    std::int32_t port = 0;
    DirectHandOver direct;
    PumpedHandOver pumped;
    // The cast gives both branches the common base type; the two classes are unrelated otherwise,
    // and the conditional would not compile.
    quillet::HandOver& handOver =
        GetParam() == Reader::mainLoop ? static_cast<quillet::HandOver&>(pumped) : direct;
    Inbox inbox;
    std::vector<std::string> errors;
    UdpServer server{handOver, [this](const ReceivedDatagram& d) { inbox.add(d); },
                     [this](std::exception_ptr e) {
                         // Rethrowing is the way to get at the message held by an exception_ptr.
                         try {
                             std::rethrow_exception(e);
                         } catch (const std::exception& error) {
                             errors.push_back(error.what());
                         }
                     }};
    UdpClient client;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(EitherReader, UdpLoopback,
                         testing::Values(Reader::listenerThread, Reader::mainLoop));

TEST_P(UdpLoopback, DatagramArrivesByteForByteWithTheSendersAddress) {
    // The length is given explicitly because the text contains a zero byte, at which a plain C
    // string would end: a, \0, b, \r, \n, \xff, a space and "end" make 10 bytes.
    const std::string payload("a\0b\r\n\xff end", 10);
    client.send(payload);
    const auto received = waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload, payload);
    EXPECT_FALSE(received[0].truncated);
    EXPECT_EQ(received[0].sender.toString(), "127.0.0.1");
}

TEST_P(UdpLoopback, ManyDatagramsArriveInOrder) {
    constexpr int count = 200; // fits the socket's receive buffer, so UDP itself drops none
    for (int i = 0; i < count; ++i)
        client.send(std::to_string(i));
    const auto received = waitFor(count);
    ASSERT_EQ(received.size(), std::size_t{count});
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(received[std::size_t(i)].payload, std::to_string(i));
}

TEST_P(UdpLoopback, DatagramLongerThanTheBufferIsCutAndMarked) {
    // The 100 bytes beyond the buffer are lost; the handler gets the first bufferSize bytes with
    // truncated set.
    client.send(std::string(UdpServer::bufferSize + 100, 'x'));
    const auto received = waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload.size(), UdpServer::bufferSize);
    EXPECT_TRUE(received[0].truncated);
}

TEST_P(UdpLoopback, ErrorInTheHandlerIsReportedAndReceptionGoesOn) {
    UdpServer failing{handOver,
                      [this](const ReceivedDatagram& d) {
                          if (d.payload == "bad")
                              throw std::runtime_error("handler failed");
                          inbox.add(d);
                      },
                      [this](std::exception_ptr e) {
                          try {
                              std::rethrow_exception(e);
                          } catch (const std::exception& error) {
                              errors.push_back(error.what());
                          }
                      }};
    // The fixture's server holds the port, and a second server on it is refused, so it has to
    // close before `failing` opens.
    server.close();
    failing.setDefaultPort(port);
    failing.open();
    client.send("bad");
    client.send("good");
    // "bad" throws before it reaches the inbox, so one entry means "good" has arrived. Its error
    // was recorded earlier on the same reading thread, and the inbox's mutex makes that entry
    // visible here, so errors can be read without a lock of its own.
    const auto received = waitFor(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].payload, "good");
    EXPECT_EQ(errors, std::vector<std::string>{"handler failed"});
}

TEST_P(UdpLoopback, SecondServerOnTheSamePortIsRefused) {
    UdpServer second{handOver, [](const ReceivedDatagram&) {}, [](std::exception_ptr) {}};
    second.setDefaultPort(port);
    EXPECT_EQ(errorText([&] { second.open(); }),
              "Could not bind socket. Address and port are already in use.");
    // A refused open() must leave the server inactive, not half open.
    EXPECT_FALSE(second.active());
}

TEST_P(UdpLoopback, NoOtherProgramSharesThePort) {
    EXPECT_FALSE(quillet::testing::anotherProgramCanShare(port));
}

TEST_P(UdpLoopback, ServerCanBeReopenedAfterClose) {
    server.close();
    EXPECT_FALSE(server.active());
    server.open();
    client.send("again");
    EXPECT_EQ(waitFor(1).size(), 1u);
}

TEST(UdpServer, PortsOutsideTheUdpRangeAreRefused) {
    DirectHandOver handOver;
    UdpServer server{handOver, [](const ReceivedDatagram&) {}, [](std::exception_ptr) {}};
    // Zero and negative ports count as no binding at all, while 70000, above the 65535 limit,
    // gives the system's invalid-argument text.
    for (std::int32_t port : {0, -1, -8202}) {
        server.setDefaultPort(port);
        EXPECT_EQ(errorText([&] { server.open(); }), "No bindings specified.") << port;
    }
    server.setDefaultPort(70000);
    EXPECT_EQ(errorText([&] { server.open(); }), quillet::testing::invalidArgumentText());
}

TEST(UdpClient, SendErrorsCarryTheUsersTexts) {
    UdpClient client;
    client.setHost("127.0.0.1");
    client.setPort(quillet::testing::freeUdpPort());
    // 70000 bytes exceed what one IPv4 UDP datagram can carry (65507), so the send is refused
    // whatever the port.
    EXPECT_EQ(errorText([&] { client.send(std::string(70000, 'x')); }), "Package Size Too Big.");
    client.setPort(70000);
    EXPECT_EQ(errorText([&] { client.send("x"); }), quillet::testing::invalidArgumentText());
}

TEST(UdpServerTeardown, CloseDropsABatchTheMainThreadHasNotRunAndNeverWaitsForIt) {
    QueuedHandOver handOver;
    // A plain int is enough: the handler could run only inside runAll(), on this thread.
    int handled = 0;
    UdpServer server{handOver, [&](const ReceivedDatagram&) { ++handled; },
                     [](std::exception_ptr) {}};
    UdpClient client = openOnLoopback(server);
    client.send("pending");
    ASSERT_TRUE(handOver.waitForJob(5s));

    server.close(); // the listener waits on a batch nobody runs: close must still return
    // The job posted before the close is still in the queue and runs now; it must notice the close
    // and leave the handler uncalled.
    handOver.runAll();
    EXPECT_EQ(handled, 0);
}

// The listener's wait has no time limit: only a wake ends it while nothing arrives, and a wake
// that comes before the wait (a close racing the listener's loop) must not be lost.
TEST(UdpServerTeardown, AWakeEndsTheWaitItCameBeforeOrDuringAndEveryLaterOne) {
    for (const bool wakeFirst : {true, false}) {
        SCOPED_TRACE(wakeFirst ? "woken before the wait" : "woken during the wait");
        const auto socket = quillet::socket_calls::openBroadcastUdpSocket();
        // Nothing is sent to this port, so a wait that returns Woken was ended by wake() and not
        // by a datagram.
        quillet::socket_calls::bindExclusively(
            socket, static_cast<std::uint16_t>(quillet::testing::freeUdpPort()));
        quillet::DatagramWatch watch(socket);
        std::thread waker;
        if (wakeFirst)
            watch.wake();
        else
            waker = std::thread([&] {
                // Gives the main thread time to enter wait() before the wake comes.
                std::this_thread::sleep_for(50ms);
                watch.wake();
            });
        EXPECT_EQ(watch.wait(), quillet::DatagramWatch::Wake::Woken);
        if (waker.joinable())
            waker.join();
        // No second wake() is made: the first one stays in force, so a later wait returns at once
        // as well.
        EXPECT_EQ(watch.wait(), quillet::DatagramWatch::Wake::Woken);
    }
}

TEST(UdpServerTeardown, ListenerReadsTheNextBatchOnlyAfterTheLastWasHandled) {
    QueuedHandOver handOver;
    std::vector<std::string> handled;
    UdpServer server{handOver, [&](const ReceivedDatagram& d) { handled.push_back(d.payload); },
                     [](std::exception_ptr) {}};
    UdpClient client = openOnLoopback(server);
    client.send("first");
    ASSERT_TRUE(handOver.waitForJob(5s));
    client.send("second");
    std::this_thread::sleep_for(200ms); // room for a wrong listener to read on
    EXPECT_EQ(handOver.pending(), 1u) << "a batch was handed over before the last was handled";
    // Handling the first batch is what lets the listener read "second" and post it.
    handOver.runAll();
    ASSERT_TRUE(handOver.waitForJob(5s));
    handOver.runAll();
    EXPECT_EQ(handled, (std::vector<std::string>{"first", "second"}));
}

TEST(UdpServerBatches, EverythingQueuedWhileABatchIsHandledComesAsTheNextOne) {
    QueuedHandOver handOver;
    std::vector<std::string> handled;
    UdpServer server{handOver, [&](const ReceivedDatagram& d) { handled.push_back(d.payload); },
                     [](std::exception_ptr) {}};
    UdpClient client = openOnLoopback(server);
    sendBehindAWaitingBatch(client, handOver, {"a", "b", "c", "d", "e"});
    // The helper runs just two batches, so the full list also proves that the five later datagrams
    // came together in the second.
    EXPECT_EQ(handled, (std::vector<std::string>{"first", "a", "b", "c", "d", "e"}));
}

// The owner shows a batch once it is handled: its handler comes after the batch's last datagram,
// also when a datagram's handler threw, and before the next batch's first datagram.
TEST(UdpServerBatches, TheBatchHandlerRunsAfterEachBatchsLastDatagram) {
    QueuedHandOver handOver;
    std::vector<std::string> handled;
    UdpServer server{handOver,
                     [&](const ReceivedDatagram& d) {
                         handled.push_back(d.payload);
                         if (d.payload == "b")
                             throw std::runtime_error("b");
                     },
                     [&](std::exception_ptr) { handled.push_back("error"); },
                     [&] { handled.push_back("|"); }};
    UdpClient client = openOnLoopback(server);
    sendBehindAWaitingBatch(client, handOver, {"a", "b", "c"});
    // "b" is recorded before its handler throws, then the error handler adds "error". The batch
    // still goes on to "c", and its closing "|" comes once.
    EXPECT_EQ(handled, (std::vector<std::string>{"first", "|", "a", "b", "error", "c", "|"}));
}

// A main thread held up (drawing the log, or on a busy machine) leaves a fast sender's datagrams
// waiting in the socket: it must hold many more than a socket with the system's default buffer.
TEST(UdpServerBatches, AFloodWhileTheMainThreadIsBusyWaitsInTheSocket) {
    constexpr std::size_t flood = 3000;
    constexpr std::size_t size = 20;
    // Measured on the running system with the same count and size, so the expectation below needs
    // no fixed buffer size.
    const std::size_t defaultHolds = quillet::testing::datagramsADefaultSocketHolds(flood, size);
    // Below this limit the target stays within reach of the flood: at most 1499 held by default
    // asks for 1 + 2248 = 2249 of the 3001 datagrams sent.
    if (defaultHolds >= flood / 2) // a system whose default buffer counts only the payload
        GTEST_SKIP() << "the system's default buffer holds " << defaultHolds << " already";

    QueuedHandOver handOver;
    std::size_t handled = 0;
    UdpServer server{handOver, [&](const ReceivedDatagram&) { ++handled; },
                     [](std::exception_ptr) {}};
    UdpClient client = openOnLoopback(server);
    client.send("first");
    ASSERT_TRUE(handOver.waitForJob(5s)); // the listener now waits for the main thread
    const std::string payload(size, 'x');
    for (std::size_t i = 0; i < flood; ++i)
        client.send(payload);
    // Each run frees the listener to read the next batch; a full second without a new job is taken
    // as the end.
    while (handOver.waitForJob(1s))
        handOver.runAll();
    // The 1 stands for "first", which was read before the flood. If the default holds 1000, at
    // least 1501 must be handled.
    EXPECT_GE(handled, 1 + defaultHolds * 3 / 2) << "the system's default holds " << defaultHolds;
}

// Read by the main loop, everything queued comes as one batch, the batch handler after its last
// datagram; a handler that closes the server ends the batch there and the watch with it.
TEST(UdpServerOnTheMainLoop, TakesWhatIsQueuedAsOneBatchAndStopsAtAClose) {
    PumpedHandOver loop;
    std::vector<std::string> handled;
    UdpServer server{loop,
                     [&](const ReceivedDatagram& d) {
                         handled.push_back(d.payload);
                         // The server is closed from inside its own handler, during pump(), which
                         // also ends the watch that pump() is serving.
                         if (d.payload == "close")
                             server.close();
                     },
                     [](std::exception_ptr) {}, [&] { handled.push_back("|"); }};
    UdpClient client = openOnLoopback(server);
    ASSERT_TRUE(loop.watching());
    for (const auto& batch : {std::vector<std::string>{"a", "b", "c"}, {"d", "close", "e"}}) {
        for (const auto& text : batch)
            client.send(text);
        // Nothing reads the socket between pumps, so each group is queued in full before its
        // single turn.
        std::this_thread::sleep_for(200ms); // loopback delivers them all meanwhile
        loop.pump();
    }
    // The first pump takes a, b and c and closes the batch with "|". In the second, the close
    // stops the batch at once: "e" is not handled and no "|" follows.
    EXPECT_EQ(handled, (std::vector<std::string>{"a", "b", "c", "|", "d", "close"}));
    EXPECT_FALSE(server.active());
    EXPECT_FALSE(loop.watching());
}
