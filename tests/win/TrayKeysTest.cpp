/*
 * Feeds sequences of shell callbacks to TrayKeys and checks how it sorts them. Each callback is
 * packed as the shell would pack it for the case's version, then handed to take() with its time;
 * the outcome may carry a mouse message, a keyboard click or neither. One TrayKeys lives through a
 * whole case, since what a callback means can depend on those before it.
 */
#include "win/TrayKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr WORD iconId = 7;
constexpr DWORD doubleClickTime = 500;
// The icon's place as the shell gives it: left of the primary monitor, so x is negative.
constexpr POINT icon{-20, 700};

struct Callback {
    UINT event;
    DWORD at; // milliseconds
};

// What the shell sends and what the icon then gets: the mouse actions that go on to the click
// hold, and the clicks made with the keyboard ("L" or "R", "@x,y" when placed).
struct Case {
    const char* name;
    bool version4;
    std::vector<Callback> shell;
    std::vector<LPARAM> mouse;
    // Compared in order and in full, so an unexpected click fails the case as much as a missing
    // one.
    std::vector<std::string> keys;
};

class TrayKeysTest : public testing::TestWithParam<Case> {};

TEST_P(TrayKeysTest, SortsTheShellsCallbacks) {
    TrayKeys keys;
    std::vector<LPARAM> mouse;
    std::vector<std::string> clicks;
    for (const auto& [event, at] : GetParam().shell) {
        const bool version4 = GetParam().version4;
        // Version 4 puts the event in the low word of lParam and the icon's id in the high word,
        // leaving wParam for the place; the older layout has the event alone in lParam and the id
        // in wParam.
        const LPARAM lParam = version4 ? MAKELPARAM(event, iconId) : event;
        // The cast to WORD turns x = -20 into 65516, so the expected "@-20,700" holds only if
        // take() reads the word back as signed.
        const WPARAM wParam =
            version4 ? MAKEWPARAM(static_cast<WORD>(icon.x), static_cast<WORD>(icon.y)) : iconId;
        const auto outcome = keys.take(lParam, wParam, at, doubleClickTime, version4);
        if (outcome.mouse)
            mouse.push_back(*outcome.mouse);
        if (outcome.key) {
            std::string click = outcome.key->right ? "R" : "L";
            if (outcome.key->anchor)
                click += "@" + std::to_string(outcome.key->anchor->x) + "," +
                         std::to_string(outcome.key->anchor->y);
            clicks.push_back(click);
        }
    }
    EXPECT_EQ(mouse, GetParam().mouse);
    EXPECT_EQ(clicks, GetParam().keys);
}

// The times matter against the 500 ms double-click time: two NIN_KEYSELECT at 1000 make one click,
// while 1000 and 3000 lie 2000 ms apart and make two. Likewise a WM_CONTEXTMENU stamped 80 with
// the WM_RBUTTONUP belongs to the mouse, but one at 5000 is the menu key. NIN_SELECT adds nothing
// in these cases.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, TrayKeysTest,
    testing::Values(
        Case{"LeftClickIsTheMouseAlone",
             true,
             {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 80}, {NIN_SELECT, 80}},
             {WM_LBUTTONDOWN, WM_LBUTTONUP},
             {}},
        Case{"LeftDoubleClickKeepsItsMessages",
             true,
             {{WM_LBUTTONDOWN, 0},
              {WM_LBUTTONUP, 50},
              {NIN_SELECT, 50},
              {WM_LBUTTONDBLCLK, 150},
              {WM_LBUTTONUP, 200},
              {NIN_SELECT, 200}},
             {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP},
             {}},
        Case{"RightClicksContextMenuIsTheClicksOwn",
             true,
             {{WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 80}, {WM_CONTEXTMENU, 80}},
             {WM_RBUTTONDOWN, WM_RBUTTONUP},
             {}},
        Case{"RightDoubleClickOpensNoMenu",
             true,
             {{WM_RBUTTONDOWN, 0},
              {WM_RBUTTONUP, 50},
              {WM_CONTEXTMENU, 50},
              {WM_RBUTTONDBLCLK, 150},
              {WM_RBUTTONUP, 200},
              {WM_CONTEXTMENU, 200}},
             {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, WM_RBUTTONUP},
             {}},
        Case{"EnterSelectingTwiceIsOneLeftClickAtTheIcon",
             true,
             {{NIN_KEYSELECT, 1000}, {NIN_KEYSELECT, 1000}},
             {},
             {"L@-20,700"}},
        Case{"SpaceAgainLaterIsAnotherClick",
             true,
             {{NIN_KEYSELECT, 1000}, {NIN_KEYSELECT, 3000}},
             {},
             {"L@-20,700", "L@-20,700"}},
        Case{"MenuKeyIsARightClickAtTheIcon", true, {{WM_CONTEXTMENU, 0}}, {}, {"R@-20,700"}},
        Case{
            "MenuKeyAfterARightClickStillCounts",
            true,
            {{WM_RBUTTONDOWN, 0}, {WM_RBUTTONUP, 80}, {WM_CONTEXTMENU, 80}, {WM_CONTEXTMENU, 5000}},
            {WM_RBUTTONDOWN, WM_RBUTTONUP},
            {"R@-20,700"}},
        Case{"OlderShellGivesNoPlace",
             false,
             {{WM_LBUTTONDOWN, 0}, {WM_LBUTTONUP, 50}, {NIN_KEYSELECT, 2000}},
             {WM_LBUTTONDOWN, WM_LBUTTONUP},
             {"L"}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
