#include "app/QtHandOver.h"

#include "core/net/SocketHandle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

#include <gtest/gtest.h>

#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A watched socket on the event loop, fed from the other end of a socket pair.
class WatchedSocket : public testing::Test {
protected:
    WatchedSocket() {
        int ends[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, ends), 0);
        watched = quillet::SocketHandle(ends[0]);
        feeding = quillet::SocketHandle(ends[1]);
    }

    void feed() { ASSERT_EQ(::send(int(feeding.get()), "x", 1, 0), 1); }
    void takeOne() {
        char byte;
        ASSERT_EQ(::recv(int(watched.get()), &byte, 1, MSG_DONTWAIT), 1);
    }
    static void turnTheLoop(int milliseconds) {
        for (QDeadlineTimer until(milliseconds); !until.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    int argc = 1;
    char name[5] = "test";
    char* argv[1] = {name};
    std::unique_ptr<QCoreApplication> application{
        QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv)};
    QObject mainThread;
    QtHandOver loop{&mainThread};
    quillet::SocketHandle watched;
    quillet::SocketHandle feeding;
    std::unique_ptr<quillet::SocketWatch> watch;
    int calls = 0;
};

// What a call waits for in a loop of its own (a message box, say) must not start the next call;
// what came meanwhile is there for the next one.
TEST_F(WatchedSocket, NoCallStartsWhileOneRunsAndWhatCameMeanwhileGetsTheNext) {
    int callsSeenInside = 0;
    watch = loop.watchSocket(watched, [&] {
        ++calls;
        takeOne();
        if (calls == 1) {
            feed();
            turnTheLoop(50);
            callsSeenInside = calls;
        }
    });
    feed();
    turnTheLoop(100);
    EXPECT_EQ(callsSeenInside, 1);
    EXPECT_EQ(calls, 2);
}

// A call may end its own watch (a handler that closes the server): it is the last call.
TEST_F(WatchedSocket, ACallThatEndsItsWatchIsTheLast) {
    watch = loop.watchSocket(watched, [&] {
        ++calls;
        takeOne();
        feed();
        watch.reset();
    });
    feed();
    turnTheLoop(100);
    EXPECT_EQ(calls, 1);
}

} // namespace
