/*
 * Checks the tray menus as data, with no shell involved: which items a menu holds for a given
 * gateway state and receive flag, and which handler a command reaches. gatewayItem() turns a state
 * into the one item that changes with it, and the left and desktop menus carry that item among
 * fixed ones. TrayMenus keeps the receive flag itself, while the gateway state is passed in with
 * the call.
 */
#include "core/presentation/TrayMenus.h"

#include "core/gateway/GatewayLink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quillet::TrayCommand;
using quillet::TrayMenuItem;
using quillet::TrayPicture;

// Reduces a menu to its captions so that a whole menu compares at once; a separator becomes a dash
// whatever its caption holds.
std::vector<std::string> captions(const std::vector<TrayMenuItem>& items) {
    std::vector<std::string> result;
    for (const auto& item : items)
        result.emplace_back(item.separator() ? "-" : std::string(item.caption));
    return result;
}

struct GatewayCase {
    std::uint8_t state;
    const char* caption;
    TrayCommand command;
    // Goes with the state the command leads to, not the present one: offline pairs Dial with the
    // online picture. Empty for the "Working" item.
    std::optional<TrayPicture> picture;
};

class GatewayItem : public testing::TestWithParam<GatewayCase> {};

// Keeps the calls in order, so that a wrong handler shows up as well as a second call.
class RecordingHandlers final : public quillet::TrayCommandHandlers {
public:
    std::vector<std::string> calls;
    void SendMessage1Click() override { calls.emplace_back("SendMessage1Click"); }
    void StatusClick() override { calls.emplace_back("StatusClick"); }
    void PopupDialClick() override { calls.emplace_back("PopupDialClick"); }
    void PopupHangClick() override { calls.emplace_back("PopupHangClick"); }
    void About1Click() override { calls.emplace_back("About1Click"); }
    void Help1Click() override { calls.emplace_back("Help1Click"); }
    void GatewayClick() override { calls.emplace_back("GatewayClick"); }
    void ReceiveClick() override { calls.emplace_back("ReceiveClick"); }
    void Exit1Click() override { calls.emplace_back("Exit1Click"); }
};

} // namespace

// The states the gateway may report beyond the four named ones read as "Working".
TEST_P(GatewayItem, FollowsTheGatewayState) {
    const auto& c = GetParam();
    const TrayMenuItem item = quillet::gatewayItem(c.state);
    EXPECT_EQ(item.caption, c.caption);
    EXPECT_EQ(item.command, c.command);
    EXPECT_EQ(item.picture, c.picture);
    // The left menu must carry the same caption for the same state, after its fixed items.
    const auto left = quillet::TrayMenus().left(c.state);
    EXPECT_EQ(captions(left), (std::vector<std::string>{"Send Message", "-", c.caption}));
}

INSTANTIATE_TEST_SUITE_P(
    States, GatewayItem,
    testing::Values(
        GatewayCase{quillet::gateway_state::offline, "Dial", TrayCommand::dial,
                    TrayPicture::online},
        GatewayCase{quillet::gateway_state::online, "Hang up", TrayCommand::hangUp,
                    TrayPicture::offline},
        GatewayCase{quillet::gateway_state::hangUpAsked, "Working", TrayCommand::working, {}},
        GatewayCase{quillet::gateway_state::dialAsked, "Working", TrayCommand::working, {}},
        GatewayCase{9, "Working", TrayCommand::working, {}}));

TEST(TrayMenus, RightMenuChecksReceiveAsTheFlagStands) {
    quillet::TrayMenus menus;
    EXPECT_EQ(captions(menus.right()),
              (std::vector<std::string>{"About", "Help", "Gateway", "Receive", "Exit"}));
    // The flag starts on and is toggled at the end of each round, after the flag and the items
    // have been compared, so the rounds see true, false, true.
    for (const bool expected : {true, false, true}) {
        EXPECT_EQ(menus.receive(), expected);
        for (const auto& item : menus.right()) {
            // Both marks are compared on every item, so a check that strays to About or Exit fails
            // too.
            EXPECT_EQ(item.checkable, item.command == TrayCommand::receive) << item.caption;
            EXPECT_EQ(item.checked, item.command == TrayCommand::receive && expected)
                << item.caption;
        }
        menus.toggleReceive();
    }
}

// The desktop's menu holds every command of both menus, with "Status" for the double click, and
// follows the gateway and the check.
TEST(TrayMenus, DesktopMenuHoldsBothMenusAndStatus) {
    quillet::TrayMenus menus;
    // Turns the flag off, so that Receive, at index 8, must come out checkable yet unchecked.
    menus.toggleReceive();
    const auto items = menus.desktop(quillet::gateway_state::online);
    EXPECT_EQ(captions(items),
              (std::vector<std::string>{"Send Message", "-", "Hang up", "Status", "-", "About",
                                        "Help", "Gateway", "Receive", "Exit"}));
    // Indexes count the separators too, which puts Status at 3. The space at the end of the tip is
    // part of the expected text.
    EXPECT_EQ(items[3].tip, "Also double click icon ");
    EXPECT_TRUE(items[8].checkable);
    EXPECT_FALSE(items[8].checked);
}

TEST(TrayMenus, EachCommandRunsItsHandler) {
    // "working" and "status" share one handler: choosing the gateway item while a request is
    // pending asks for the state instead of dialling or hanging up.
    const std::pair<TrayCommand, const char*> cases[] = {
        {TrayCommand::sendMessage, "SendMessage1Click"},
        {TrayCommand::dial, "PopupDialClick"},
        {TrayCommand::hangUp, "PopupHangClick"},
        {TrayCommand::working, "StatusClick"},
        {TrayCommand::status, "StatusClick"},
        {TrayCommand::about, "About1Click"},
        {TrayCommand::help, "Help1Click"},
        {TrayCommand::gateway, "GatewayClick"},
        {TrayCommand::receive, "ReceiveClick"},
        {TrayCommand::exit, "Exit1Click"},
    };
    for (const auto& [command, handler] : cases) {
        // A new recorder for each case keeps the list to this command's calls, so an extra call
        // fails the comparison.
        RecordingHandlers handlers;
        quillet::runTrayCommand(command, handlers);
        EXPECT_EQ(handlers.calls, std::vector<std::string>{handler});
    }
}
