#include "FormsFixture.h"

#include "forms/LogView.h"
#include "forms/Send.h"

#include "core/gateway/GatewayLink.h"
#include "core/net/NetError.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

class NoIcon final : public quillet::GatewayIcon {
public:
    void SetIconIndex(int) override {}
};

// The Send/Receive window on its own, fed datagrams as its listener would hand them over.
class SendLog : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        std::ofstream(app.settingsPath, std::ios::binary)
            << "[MsgBox]\r\nPort=" << freeUdpPort() << "\r\n";
        link.SetGatewayHost("127.0.0.1"); // the status request stays on this computer
        window.FormCreate();
        window.resize(400, 300);
        window.buildControls();
        log = control<LogView>(&window, "Rx");
    }

    void receive(const char* sender, const std::string& text) {
        window.Presenter.IdUDPServer1UDPRead(
            {text, false, *quillet::Ipv4Address::parseDotted(sender), 40000});
    }
    // Lets the window take what it was handed so far, as a busy event loop would.
    void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    std::size_t lines() const { return log->position().lineCount(); }
    QString lastLine() const { return lines() ? log->lineText(lines() - 1) : QString(); }

    QTemporaryDir folder;
    RecordingApplication app{folder.filePath(QStringLiteral("quillet.ini")).toStdString()};
    NoIcon icon;
    quillet::GatewayLink link{icon};
    bool failingFlag = false;
    TSndForm window{sendWindowLinks(app, link, [this] {
        if (failingFlag)
            throw std::runtime_error("Receive flag unreadable");
        return true;
    })};
    LogView* log = nullptr;
};

} // namespace

TEST_F(SendLog, KeepsTheMostRecentTenThousandLines) {
    for (int i = 0; i < 10'050; ++i) {
        receive("10.77.0.5", "message " + std::to_string(i));
        if (i % 1000 == 999)
            settle();
    }
    EXPECT_TRUE(
        waitUntil([this] { return lastLine() == QStringLiteral("10.77.0.5: message 10049"); }));
    EXPECT_EQ(lines(), 10'000u);
    EXPECT_EQ(log->lineText(0), QStringLiteral("10.77.0.5: message 50"));
    EXPECT_EQ(lastLine(), QStringLiteral("10.77.0.5: message 10049"));
}

// 512 control characters show as 1,024 marks: a flood of them is bounded by the text it holds.
TEST_F(SendLog, FloodOfLongLinesKeepsWithinTwoMebibytes) {
    const std::string controls(512, '\x01');
    for (int i = 0; i < 4'500; ++i) {
        receive("10.77.0.5", controls);
        if (i % 500 == 499)
            settle();
    }
    const int lineBytes = static_cast<int>(sizeof "10.77.0.5: ") - 1 + 1024 + 1;
    EXPECT_TRUE(waitUntil([&] { return lines() == std::size_t{2 * 1024 * 1024 / lineBytes}; }));
    EXPECT_TRUE(log->lineText(0).startsWith(QStringLiteral("10.77.0.5: ^A")));
}

// While an error box of the receive path is open, the same error opens no other box, and the
// listener goes on meanwhile: the log keeps growing. Once the box is closed, the error shows again.
TEST_F(SendLog, ReceiveErrorShowsOnceWhileItsBoxIsOpen) {
    failingFlag = true; // every plain message now fails once logged
    const auto logged = [this](int lines) {
        return waitUntil([&] { return this->lines() >= static_cast<std::size_t>(lines); });
    };
    bool closed = false;
    app.whileShown = [&] {
        for (int i = 0; i < 5; ++i)
            window.SendText("again", "127.0.0.1");
        EXPECT_TRUE(logged(6)) << "nothing was received while the box was open";
        EXPECT_EQ(app.errors.size(), 1u);
        closed = true;
    };
    window.SendText("first", "127.0.0.1");
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    EXPECT_EQ(app.errors, std::vector<std::string>{"Receive flag unreadable."});

    window.SendText("after", "127.0.0.1");
    EXPECT_TRUE(waitUntil([&] { return app.errors.size() == 2; }));
}
