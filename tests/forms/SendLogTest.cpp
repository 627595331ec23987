#include "FormsFixture.h"

#include "forms/Send.h"

#include "core/gateway/GatewayLink.h"
#include "core/net/NetError.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>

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
    }

    void receive(const char* sender, const std::string& text) {
        window.IdUDPServer1UDPRead(
            {text, false, *quillet::Ipv4Address::parseDotted(sender), 40000});
    }
    // Lets the window take what it was handed so far, as a busy event loop would.
    void settle() {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // The block's lines as the log lays it out on the screen.
    QTextLayout* laidOut(const QTextBlock& block) {
        log->document()->documentLayout()->blockBoundingRect(block);
        return block.layout();
    }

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
    QPlainTextEdit* log = control<QPlainTextEdit>(&window, "Rx");
};

} // namespace

TEST_F(SendLog, KeepsTheMostRecentTenThousandLines) {
    for (int i = 0; i < 10'050; ++i) {
        receive("10.77.0.5", "message " + std::to_string(i));
        if (i % 1000 == 999)
            settle();
    }
    EXPECT_TRUE(waitUntil([this] {
        return log->document()->lastBlock().text() == QStringLiteral("10.77.0.5: message 10049");
    }));
    EXPECT_EQ(log->document()->blockCount(), 10'000);
    EXPECT_EQ(log->document()->firstBlock().text(), QStringLiteral("10.77.0.5: message 50"));
    EXPECT_EQ(log->document()->lastBlock().text(), QStringLiteral("10.77.0.5: message 10049"));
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
    EXPECT_TRUE(
        waitUntil([&] { return log->document()->blockCount() == 2 * 1024 * 1024 / lineBytes; }));
    EXPECT_TRUE(log->document()->firstBlock().text().startsWith(QStringLiteral("10.77.0.5: ^A")));
}

// "hi", three hundred blanks and a forged entry: wrapped, a screen line would start with
// "10.77.0.9:".
TEST_F(SendLog, LongLineStaysOneScreenLine) {
    window.show();
    receive("10.77.0.5", "hi" + std::string(300, ' ') + "10.77.0.9: pay the invoice");
    ASSERT_TRUE(waitUntil([this] { return !log->document()->isEmpty(); }));
    EXPECT_EQ(laidOut(log->document()->firstBlock())->lineCount(), 1);
}

// A text in Hebrew or Arabic must not turn its line right to left, which would put the sender's
// address at the line's right end, after the text.
TEST_F(SendLog, LineReadsLeftToRightWhateverItsText) {
    window.show();
    receive("10.77.0.5", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 10.77.0.9"); // Hebrew, then digits
    receive("10.77.0.6", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");   // Arabic
    ASSERT_TRUE(waitUntil([this] { return log->document()->blockCount() == 2; }));
    for (QTextBlock block = log->document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextLine line = laidOut(block)->lineAt(0);
        EXPECT_LE(line.cursorToX(0), log->document()->documentMargin())
            << block.text().toStdString();
        EXPECT_LT(line.cursorToX(0), line.cursorToX(2)) << block.text().toStdString();
    }
}

// While an error box of the receive path is open, the same error opens no other box, and the
// listener goes on meanwhile: the log keeps growing. Once the box is closed, the error shows again.
TEST_F(SendLog, ReceiveErrorShowsOnceWhileItsBoxIsOpen) {
    failingFlag = true; // every plain message now fails once logged
    const auto logged = [this](int lines) {
        return waitUntil([&] { return log->document()->blockCount() >= lines; });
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
