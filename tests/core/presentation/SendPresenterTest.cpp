/*
 * Runs a SendPresenter against a view made of plain values, partly with messages handed straight
 * to its read handler and partly over a real UDP socket on the local host. Work for the event loop
 * piles up in the view's posted queue, and work from the listener in the hand-over queue. A test
 * decides when each queue runs, which is how it tells what happens at once from what waits for a
 * refresh. Tests that listen must write the settings before they call create().
 */
#include "core/presentation/SendPresenter.h"

#include "core/gateway/GatewayLink.h"
#include "core/lists/AsciiCaseCollation.h"
#include "core/settings/SendFormSettings.h"
#include "core/text/AnsiCodePage.h"

#include "tests/core/net/QueuedHandOver.h"
#include "tests/core/net/SocketSystem.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace std::chrono_literals;
using quillet::SendPresenter;
using Box = quillet::SendView::Box;
using Items = std::vector<std::string>;

namespace {

// The window's controls as plain values; what the event loop would run waits in `posted`.
class FakeView final : public quillet::SendView {
public:
    std::map<Box, std::string> text;
    std::map<Box, Items> items;
    std::vector<std::string> log;
    std::vector<std::size_t> linesPerUpdate;
    std::optional<std::string> status;
    int bringUps = 0;
    // Counts the presenter's writes. A test that puts text straight into the map plays the user
    // and is not counted.
    int hostBoxWrites = 0;
    bool inFrontNow = false;
    quillet::OuterPlace place;
    std::optional<std::pair<bool, bool>> sortMarks;
    std::deque<std::function<void()>> posted;

    std::string boxText(Box box) const override { return text.count(box) ? text.at(box) : ""; }
    void setBoxText(Box box, const std::string& value) override {
        text[box] = value;
        // The comparison adds 1 for the host box and 0 for the other one.
        hostBoxWrites += box == Box::Host;
    }
    void showItems(Box box, const Items& shown) override { items[box] = shown; }
    void logChanged(quillet::ReceivedLog::Update update) override {
        // Dropped lines leave from the front before the new ones go on at the end, so the dropped
        // count refers to lines already shown. An update that adds nothing leaves linesPerUpdate
        // as it is.
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(update.dropped));
        log.insert(log.end(), update.added.begin(), update.added.end());
        if (!update.added.empty())
            linesPerUpdate.push_back(update.added.size());
    }
    void clearLog() override { log.clear(); }
    void showStatusText(const std::string& value) override { status = value; }
    void bringUp() override { ++bringUps; }
    bool inFront() const override { return inFrontNow; }
    quillet::OuterPlace outerPlace() const override { return place; }
    void moveOuter(int left, int top) override {
        place.left = left;
        place.top = top;
    }
    void resizeOuter(int width, int height) override {
        place.width = width;
        place.height = height;
    }
    void post(std::function<void()> call) override { posted.push_back(std::move(call)); }
    // The delay is ignored: the call joins the same queue and runs at the next runPosted(), so no
    // test has to wait for it.
    void postAfter(std::chrono::milliseconds, std::function<void()> call) override {
        posted.push_back(std::move(call));
    }
    void showSortMarks(bool hosts, bool messages) override { sortMarks = {hosts, messages}; }

    // Each call leaves the queue before it runs, because it may post another one; the loop goes on
    // until those have run too. A call that posted itself again each time would keep it from
    // ending.
    void runPosted() {
        while (!posted.empty()) {
            auto call = std::move(posted.front());
            posted.pop_front();
            call();
        }
    }
};

class NoIcon final : public quillet::GatewayIcon {
public:
    void SetIconIndex(int) override {}
};

// Rethrowing is the way to reach the text inside an exception_ptr. The pointer must not be null,
// and an exception not derived from std::exception passes on to the caller.
std::string textOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class Presenter : public testing::Test {
protected:
    Presenter() { gateway.SetGatewayHost("127.0.0.1"); }

    // Tests that receive over the socket need this, since create() takes the free port from the
    // file. Extra lines belong to the MsgBox section until they open a section of their own.
    void writeSettings(const std::string& more = {}) {
        quillet::testing::writeBytes(settingsFile,
                                     "[MsgBox]\r\nPort=" + std::to_string(port) + "\r\n" + more);
    }
    // Enters where a datagram would arrive, without a socket, so the tests that use it need
    // neither create() nor a settings file.
    void receive(const char* sender, std::string text) {
        presenter.IdUDPServer1UDPRead(
            {std::move(text), false, *quillet::Ipv4Address::parseDotted(sender), 40000});
    }
    // Runs the listener's hand-overs until `done` holds, or five seconds pass.
    bool handOverUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            // The short wait lets the condition and the deadline be looked at again even when no
            // job comes.
            handOver.waitForJob(50ms);
            handOver.runAll();
        }
        return done();
    }

    // Members are built in this order and destroyed in reverse: settingsFile needs folder and
    // gateway needs icon. The presenter stands last because it refers to members above it, so it
    // must be built after them and destroyed before them.
    quillet::testing::TempDir folder;
    std::string settingsFile = folder.file("quillet.ini");
    std::int32_t port = quillet::testing::freeUdpPort();
    FakeView view;
    quillet::testing::QueuedHandOver handOver;
    NoIcon icon;
    quillet::GatewayLink gateway{icon};
    // The presenter is given a lambda that reads this member through the fixture, so a test can
    // put in another function after the presenter is built.
    std::function<bool()> receiveFlag = [] { return true; };
    std::vector<std::string> errors;
    SendPresenter presenter{view,
                            {settingsFile, handOver, gateway, [this] { return receiveFlag(); },
                             [this](std::exception_ptr error) { errors.push_back(textOf(error)); }},
                            quillet::makeAnsiCodePage(1252),
                            quillet::AsciiCaseCollation::shared()};
};

} // namespace

TEST_F(Presenter, CreatePlacesTheWindowAndFillsItsListsAndCloseSavesThemBack) {
    // HSort covers the hosts alone: zeta, alpha come out as alpha, zeta, while the messages keep
    // the order of the file.
    writeSettings("Left=30\r\nTop=40\r\nWidth=500\r\nHeight=200\r\nHSort=1\r\n"
                  "[Hosts]\r\n0=zeta\r\n1=alpha\r\n[Messages]\r\n0=see you\r\n1=hello\r\n");
    presenter.create();
    EXPECT_EQ(view.place, (quillet::OuterPlace{30, 40, 500, 200}));
    EXPECT_EQ(view.items[Box::Host], (Items{"alpha", "zeta"}));
    EXPECT_EQ(view.items[Box::Message], (Items{"see you", "hello"}));
    EXPECT_TRUE(presenter.listening());
    EXPECT_EQ(presenter.port(), port);

    // The place saved is the one the window has at close, not the one it was created with, and a
    // negative left edge has to survive the round trip.
    view.place = {-5, 7, 320, 180};
    view.text[Box::Host] = "beta";
    // The loaded sort flag still applies, so beta lands between alpha and zeta.
    presenter.addItem(Box::Host);
    presenter.close();
    const auto saved = quillet::loadSendFormSettings(settingsFile);
    EXPECT_EQ(saved.place, view.place);
    EXPECT_EQ(saved.port, port);
    EXPECT_TRUE(saved.hostsSorted);
    EXPECT_EQ(saved.hosts, (Items{"alpha", "beta", "zeta"}));
    EXPECT_EQ(saved.messages, (Items{"see you", "hello"}));
}

// Each command works on its own box's list and shows it in that box's drop-down; the text in the
// box stays as typed.
TEST_F(Presenter, AddAndRemoveWorkOnTheBoxTheyNameAndLeaveItsText) {
    // Each step builds on the list the step before left. The command is a pointer to member, so
    // one table serves both adding and removing; BETA takes out beta because letter case does not
    // count.
    struct Step {
        const char* typed;
        void (SendPresenter::*command)(Box);
        Items shown;
    };
    const Step steps[] = {
        {"", &SendPresenter::addItem, {}},                        // empty: left out
        {"beta", &SendPresenter::addItem, {"beta"}},              //
        {"Alpha", &SendPresenter::addItem, {"beta", "Alpha"}},    // unsorted: at the end
        {"ALPHA", &SendPresenter::addItem, {"beta", "Alpha"}},    // held already
        {"gamma", &SendPresenter::removeItem, {"beta", "Alpha"}}, // not held
        {"BETA", &SendPresenter::removeItem, {"Alpha"}},
    };
    for (const Box box : {Box::Host, Box::Message}) {
        const Box other = box == Box::Host ? Box::Message : Box::Host;
        // In the second round the presenter still holds Alpha in its host list. Clearing what the
        // view was shown lets the count at the end notice if that list is shown again.
        view.items.clear();
        for (const Step& step : steps) {
            view.text[box] = step.typed;
            (presenter.*step.command)(box);
            EXPECT_EQ(view.items[box], step.shown) << step.typed;
            EXPECT_EQ(presenter.list(box).items(), step.shown) << step.typed;
            EXPECT_EQ(view.text[box], step.typed);
        }
        EXPECT_EQ(view.items.count(other), 0u) << "the other box's list is not shown again";
    }
}

TEST_F(Presenter, SortInvertsTheListsFlagAndTheMenuShowsTheFlags) {
    for (const char* host : {"b", "a"}) {
        view.text[Box::Host] = host;
        presenter.addItem(Box::Host);
    }
    presenter.EditPopup1Popup();
    EXPECT_EQ(view.sortMarks, std::pair(false, false));
    presenter.SortHosts1Click();
    EXPECT_EQ(view.items[Box::Host], (Items{"a", "b"}));
    EXPECT_EQ(view.sortMarks, std::pair(true, false)) << "the mark follows at once";
    presenter.SortMessages1Click();
    EXPECT_EQ(view.sortMarks, std::pair(true, true));
    presenter.SortHosts1Click();
    EXPECT_EQ(view.sortMarks, std::pair(false, true));
    // In a sorted list 0 would come before a, so its place at the end proves the flag is off. The
    // items sorted earlier keep their order a, b.
    view.text[Box::Host] = "0";
    presenter.addItem(Box::Host);
    EXPECT_EQ(view.items[Box::Host], (Items{"a", "b", "0"})) << "unsorted again: added at the end";
}

TEST_F(Presenter, ABurstOfMessagesReachesTheControlsInOneRefresh) {
    receive("10.0.0.1", "one");
    EXPECT_EQ(presenter.hostText(), "10.0.0.1") << "the host set last, before the box shows it";
    receive("10.0.0.2", "two");
    receive("10.0.0.3", "three");
    EXPECT_TRUE(view.log.empty());
    EXPECT_FALSE(view.status);
    EXPECT_EQ(view.bringUps, 0);
    // Three messages, one queued refresh: the first posts it and the other two join it while it
    // waits.
    EXPECT_EQ(view.posted.size(), 1u);

    view.runPosted();
    EXPECT_EQ(view.log, (Items{"10.0.0.1: one", "10.0.0.2: two", "10.0.0.3: three"}));
    EXPECT_EQ(view.linesPerUpdate, std::vector<std::size_t>{3});
    EXPECT_EQ(view.status, "Message Received from 10.0.0.3");
    EXPECT_EQ(view.text[Box::Host], "10.0.0.3");
    EXPECT_EQ(view.bringUps, 1);

    receive("10.0.0.4", "four");
    EXPECT_EQ(view.posted.size(), 1u) << "the next change schedules a refresh again";
}

// In a flood the window is brought up at every refresh; one already in front is left alone.
TEST_F(Presenter, AWindowAlreadyInFrontIsNotBroughtUpAgain) {
    receive("10.0.0.1", "one");
    view.runPosted();
    EXPECT_EQ(view.bringUps, 1);
    view.inFrontNow = true;
    receive("10.0.0.2", "two");
    view.runPosted();
    EXPECT_EQ(view.bringUps, 1);
    // The second message still reaches the log; just the bringing up is left out.
    EXPECT_EQ(view.log.size(), 2u);
}

// The box is written only when the sender's address is not what it holds, so that a user typing
// there while one host keeps sending keeps the caret.
TEST_F(Presenter, TheHostBoxIsWrittenOnlyWhenTheSenderDiffersFromIt) {
    for (const auto& [sender, typed, writes] :
         {std::tuple{"10.0.0.1", "", 1}, std::tuple{"10.0.0.1", "", 1},
          std::tuple{"10.0.0.2", "", 2}, std::tuple{"10.0.0.2", "10.0.0.", 3}}) {
        if (*typed)
            view.text[Box::Host] = typed;
        receive(sender, "hi");
        view.runPosted();
        EXPECT_EQ(view.text[Box::Host], sender);
        EXPECT_EQ(view.hostBoxWrites, writes) << "after a message from " << sender;
    }
}

TEST_F(Presenter, ClearReceivedEmptiesTheLogAndWhatShowsOfIt) {
    receive("10.0.0.1", "old");
    view.runPosted();
    presenter.Clearreceived1Click();
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(presenter.log().shownLines(), 0u);
    // A message after the clearing checks that the old line does not come back with the next
    // refresh.
    receive("10.0.0.1", "new");
    view.runPosted();
    EXPECT_EQ(view.log, Items{"10.0.0.1: new"});
}

TEST_F(Presenter, SendGoesToTheHostBoxAndArrivesAtTheWindowsOwnServer) {
    writeSettings();
    presenter.create();
    view.text[Box::Host] = "127.0.0.1";
    view.text[Box::Message] = "hello";
    presenter.SndBtnClick();
    EXPECT_EQ(view.text[Box::Message], "");
    // Runs what the send posted, so that anything found in the queue further down would have to
    // come from the receiving side.
    view.runPosted();
    EXPECT_EQ(view.status, "Message Sent");

    // A batch from the server shows as soon as it is handled, without another turn of the loop
    // (at a conversation's pace: refreshes closer together than that are paced as a stream).
    std::this_thread::sleep_for(quillet::RefreshPacing::streamGap);
    // The posted queue is not run from here on, so a filled log shows that the refresh took place
    // within the hand-over.
    ASSERT_TRUE(handOverUntil([&] { return !view.log.empty(); }));
    EXPECT_TRUE(view.posted.empty());
    EXPECT_EQ(view.log, Items{"127.0.0.1: hello"});
    EXPECT_EQ(view.status, "Message Received from 127.0.0.1");
}

// The same error from two datagrams shows once while its box is still to come.
TEST_F(Presenter, ReceiveErrorsShowOneBoxPerTextFromTheEventLoop) {
    int asked = 0;
    // The count tells when both datagrams have reached the flag; the errors cannot tell, as they
    // wait in the posted queue.
    receiveFlag = [&asked]() -> bool {
        ++asked;
        throw std::runtime_error("Receive flag unreadable");
    };
    writeSettings();
    presenter.create();
    presenter.SendText("one", "127.0.0.1");
    presenter.SendText("two", "127.0.0.1");
    ASSERT_TRUE(handOverUntil([&] { return asked == 2; }));
    EXPECT_TRUE(errors.empty()) << "boxes show from the event loop, not the receive handler";
    view.runPosted();
    EXPECT_EQ(errors, Items{"Receive flag unreadable"});
    // A flag that throws costs neither message its line in the log.
    EXPECT_EQ(view.log, (Items{"127.0.0.1: one", "127.0.0.1: two"}));
}
