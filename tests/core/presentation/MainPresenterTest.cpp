/*
 * Drives a MainPresenter through a fake view that plays both the window and the sender of gateway
 * requests. Clicks go into the presenter; the view's records tell which windows opened, which menu
 * items were drawn and which text went to which host. A dial or hang-up click leaves the gateway
 * item at "working" until ApplyStateReply() brings an answer to the presenter's link. Settings
 * live in a temporary folder, so that a second presenter on the same file can load what the first
 * one saved.
 */
#include "core/presentation/MainPresenter.h"

#include "core/presentation/Texts.h"
#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quillet {
namespace {

class FakeView final : public MainView, public TextSender {
public:
    std::vector<std::string> calls;
    std::set<std::string> files;
    GatewayHostAnswer answer;
    std::string askedWith;
    // Grows with each redraw and is not trimmed, so a place may appear many times; lastShown()
    // finds the current entry.
    std::vector<std::pair<MenuItemPlace, TrayMenuItem>> shown;
    std::vector<std::pair<std::string, std::string>> sent; // text, host

    void showSendWindow() override { calls.push_back("send window"); }
    void showAbout() override { calls.push_back("about"); }
    bool fileExists(const std::string& path) const override { return files.contains(path); }
    void openHelpFile(const std::string& path, std::string_view topic) override {
        calls.push_back("help " + path + "#" + std::string(topic));
    }
    GatewayHostAnswer askGatewayHost(const std::string& current) override {
        askedWith = current;
        return answer;
    }
    void closeWindow() override { calls.push_back("close"); }
    void setTrayPicture(int index) override { calls.push_back("picture " + std::to_string(index)); }
    void showMenuItem(MenuItemPlace place, const TrayMenuItem& item) override {
        shown.emplace_back(place, item);
    }
    TextSender& gatewaySender() override { return *this; }
    void SendText(const std::string& text, const std::string& host) override {
        sent.emplace_back(text, host);
    }

    // Walks back from the newest entry. A place that was not drawn throws, which fails the test
    // instead of handing back a made-up item. The reference points into the vector and holds until
    // the next item is drawn.
    const TrayMenuItem& lastShown(MenuItemPlace place) const {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->first == place)
                return it->second;
        throw std::logic_error("never shown");
    }
};

class MainPresenterTest : public ::testing::Test {
protected:
    testing::TempDir dir;
    FakeView view;
    // The braces give the program's folder, the name of the help file and the data folder relative
    // to the program's.
    MainPresenter presenter{view, dir.file("quillet.ini"), {"/opt/q/bin", "Q.html", "../share/q"}};
};

TEST_F(MainPresenterTest, ReceiveTogglesTheFlagAndItsCheck) {
    EXPECT_TRUE(presenter.receive());
    // The flag starts on, so the first click clears it and the second sets it again.
    for (const bool expected : {false, true}) {
        presenter.ReceiveClick();
        EXPECT_EQ(presenter.receive(), expected);
        const TrayMenuItem& item = view.lastShown(MenuItemPlace::receive);
        EXPECT_EQ(item.command, TrayCommand::receive);
        EXPECT_EQ(item.checked, expected);
    }
}

TEST_F(MainPresenterTest, SetGatewayChangesTheAddressOnlyWhenTheFieldWasEditedAndAccepted) {
    struct Case {
        const char* what;
        bool accepted;
        bool edited;
        const char* typed;
        std::string expected;
    };
    // Three of these bytes are not ASCII, and in the first case the field holds question marks for
    // them. Storing that text after a plain OK would lose the bytes, which is why the answer
    // carries an edited flag beside the accepted one.
    const std::string stored = "gate\xe4\xff\x80way";
    const Case cases[] = {
        {"OK, untouched: the bytes stay", true, false, "gate???way", stored},
        {"Cancel after typing", false, true, "other", stored},
        {"OK after typing", true, true, "10.77.0.9", "10.77.0.9"},
        {"OK on an emptied field", true, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An accepted edit in the case before has replaced the address, so each case puts it back
        // first.
        presenter.link().SetGatewayHost(stored);
        view.answer = {c.accepted, c.edited, c.typed};
        presenter.GatewayClick();
        EXPECT_EQ(view.askedWith, stored);
        EXPECT_EQ(presenter.link().GatewayHost(), c.expected);
        EXPECT_EQ(presenter.link().GatewayState(), gateway_state::offline);
    }
}

TEST_F(MainPresenterTest, GatewayAddressIsLoadedAtCreationAndSavedAtClose) {
    presenter.link().SetGatewayHost("10.1.2.3");
    presenter.FormClose();
    FakeView otherView;
    // This presenter has its own view and no help places; the settings file is all it shares with
    // the first.
    MainPresenter next(otherView, dir.file("quillet.ini"), {});
    next.FormCreate();
    EXPECT_EQ(next.link().GatewayHost(), "10.1.2.3");
}

TEST_F(MainPresenterTest, GatewayRequestsGoToTheGatewayAndTheMenusFollowTheState) {
    presenter.link().SetGatewayHost("10.0.0.1");
    presenter.leftMenuOpens();
    EXPECT_EQ(view.lastShown(MenuItemPlace::leftGateway).command, TrayCommand::dial);

    presenter.PopupDialClick();
    EXPECT_EQ(view.lastShown(MenuItemPlace::desktopGateway).command, TrayCommand::working);
    presenter.link().ApplyStateReply("10.0.0.1", '1');
    EXPECT_EQ(view.calls.back(), "picture 1");
    EXPECT_EQ(view.lastShown(MenuItemPlace::desktopGateway).command, TrayCommand::hangUp);
    presenter.leftMenuOpens();
    EXPECT_EQ(view.lastShown(MenuItemPlace::leftGateway).command, TrayCommand::hangUp);

    // The desktop's item runs what it showed: hang up, then (asked) a status request.
    presenter.runDesktopGatewayItem();
    // The first run sent !H and left the item at "working", so the same call now sends !S.
    // StatusClick() then adds the second !S.
    presenter.runDesktopGatewayItem();
    presenter.StatusClick();
    using Sent = std::pair<std::string, std::string>;
    EXPECT_EQ(view.sent,
              (std::vector<Sent>{
                  {"!D", "10.0.0.1"}, {"!H", "10.0.0.1"}, {"!S", "10.0.0.1"}, {"!S", "10.0.0.1"}}));
}

TEST_F(MainPresenterTest, HelpIsLookedForBesideTheProgramThenInTheDataFolder) {
    struct Case {
        const char* what;
        std::set<std::string> files;
        std::string opened; // empty: reported missing
    };
    // With the file in both places the one beside the program wins; the second case leaves just
    // the data folder's copy.
    const Case cases[] = {
        {"beside", {"/opt/q/bin/Q.html", "/opt/q/bin/../share/q/Q.html"}, "/opt/q/bin/Q.html"},
        {"installed", {"/opt/q/bin/../share/q/Q.html"}, "/opt/q/bin/../share/q/Q.html"},
        {"missing", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view.files = c.files;
        // Calls left from the case before would break the exact comparisons below.
        view.calls.clear();
        if (c.opened.empty()) {
            try {
                presenter.Help1Click();
                ADD_FAILURE() << "a missing help file went unreported";
            } catch (const std::exception& error) {
                // The message names the path beside the program, not the one in the data folder.
                EXPECT_EQ(error.what(), std::string(texts::cannotFindHelp) + "/opt/q/bin/Q.html");
            }
            EXPECT_TRUE(view.calls.empty());
        } else {
            presenter.Help1Click();
            EXPECT_EQ(view.calls, std::vector<std::string>{"help " + c.opened + "#Contents"});
        }
    }
}

TEST_F(MainPresenterTest, HelpPathUsesTheSystemsSeparator) {
    // The fourth value is the separator put between folder and file name: C:\Q and Q.html give
    // C:\Q\Q.html. The data folder is empty here, so the file has to be found beside the program.
    MainPresenter windows(view, dir.file("quillet.ini"), {"C:\\Q", "Q.html", "", '\\'});
    view.files = {"C:\\Q\\Q.html"};
    windows.Help1Click();
    EXPECT_EQ(view.calls, std::vector<std::string>{"help C:\\Q\\Q.html#Contents"});
}

TEST_F(MainPresenterTest, WindowCommandsGoToTheView) {
    presenter.SendMessage1Click();
    presenter.About1Click();
    presenter.Exit1Click();
    EXPECT_EQ(view.calls, (std::vector<std::string>{"send window", "about", "close"}));
}

} // namespace
} // namespace quillet
