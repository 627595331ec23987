/*
 * Runs TTrayComp against the fake application and notification area and checks what it sends,
 * keeps and reports. A test builds a component bare with makeTray or with stored settings through
 * makeLoadedTray, then drives it by setters, by window messages from the platform or by the
 * shell's minimize and restore. Results are read from platform.calls, from the icon shown and from
 * shell.log, where both fakes write. Outside design mode the constructor already sends one refused
 * modify, so calls[0] is that one and the add comes later.
 */
#include "core/shell/Traycomp.h"
#include "tests/core/shell/FakeTray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace quillet {
namespace {

using Op = fake::Platform::Op;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TrayCompTest : public ::testing::Test {
protected:
    std::unique_ptr<TTrayComp> makeTray(bool designing = false) {
        return std::make_unique<TTrayComp>(shell, platform, designing);
    }

    // The main window's stored settings, in the order they reach its tray icon.
    std::unique_ptr<TTrayComp> makeLoadedTray(const TrayIconList* icons) {
        auto tray = makeTray();
        tray->SetVisible(true);
        tray->SetHint("Quillet");
        tray->SetHide(true);
        tray->SetRestoreOn(arNone);
        tray->SetPopupMenuOn(arNone);
        // Setting the list sends nothing yet; its first picture reaches the area with Loaded().
        tray->SetIcons(icons);
        tray->Loaded();
        return tray;
    }

    // The shell must be declared before the platform, whose initializer binds to shell.log.
    // Components made in a test body are destroyed before these members, while their destructors
    // can still use them.
    fake::Shell shell;
    fake::Platform platform{shell.log};
    fake::PictureList pictures{{"red", "green", "yellow"}};
};

TEST_F(TrayCompTest, ConstructionFillsTheRecordAndTriesOneModifyBeforeAnyAdd) {
    auto tray = makeTray();
    const auto& data = tray->IconData();
    EXPECT_EQ(data.cbSize, 88u);
    // The component's own address is the icon's id, so two living components cannot share one.
    EXPECT_EQ(data.uID, reinterpret_cast<std::uintptr_t>(tray.get()));
    // 1 for the callback message plus 2 for the icon. The tooltip's 4 joins them once there is a
    // hint, which makes 7.
    EXPECT_EQ(data.uFlags, 3u);
    EXPECT_EQ(data.uCallbackMessage, 1124u);
    EXPECT_STREQ(data.szTip, "");
    EXPECT_TRUE(platform.connected());

    ASSERT_EQ(platform.calls.size(), 1u);
    EXPECT_EQ(platform.calls[0].op, Op::Modify);
    // Refused because nothing has been added. Such a refusal is not reported: tests that build a
    // component the same way find the log empty.
    EXPECT_FALSE(platform.calls[0].succeeded);
    EXPECT_EQ(platform.calls[0].picture, "application");
    EXPECT_TRUE(shell.onMinimize);
    EXPECT_TRUE(shell.onRestore);
}

TEST_F(TrayCompTest, ConstructorValuesDifferFromTheStoredFormDefaults) {
    auto tray = makeTray();
    EXPECT_FALSE(tray->Visible());
    EXPECT_TRUE(tray->Hint().empty());
    EXPECT_TRUE(tray->Hide());
    // With this default a left double click restores. makeLoadedTray sets arNone instead, so mouse
    // tests based on it see no restore unless they ask for one.
    EXPECT_EQ(tray->RestoreOn(), arLeftDblClick);
    EXPECT_EQ(tray->PopupMenuOn(), arNone);
    EXPECT_EQ(tray->Icons(), nullptr);
    EXPECT_EQ(tray->IconIndex(), 0);
    EXPECT_EQ(tray->Interval(), 1000);
    EXPECT_FALSE(tray->Animate());
    EXPECT_EQ(fake::nameOf(tray->Icon()), "application");
}

TEST_F(TrayCompTest, MainWindowSettingsReachTheAreaInTheirStoredOrder) {
    auto tray = makeLoadedTray(&pictures);
    // The constructor's modify, the add from SetVisible, then one modify each from SetHint and
    // Loaded. The other setters send nothing here.
    ASSERT_EQ(platform.calls.size(), 4u);
    const auto& add = platform.calls[1];
    EXPECT_EQ(add.op, Op::Add);
    EXPECT_TRUE(add.succeeded);
    EXPECT_EQ(add.flags, 3u);
    // The icon is added before the hint is set, so the add goes out without a tooltip and a modify
    // has to bring it.
    EXPECT_EQ(add.tip, "");
    EXPECT_EQ(add.picture, "application");

    const auto& tip = platform.calls[2];
    EXPECT_EQ(tip.op, Op::Modify);
    EXPECT_EQ(tip.flags, 7u);
    EXPECT_EQ(tip.tip, "Quillet");
    EXPECT_EQ(tip.picture, "application");

    const auto& loaded = platform.calls[3];
    EXPECT_EQ(loaded.op, Op::Modify);
    EXPECT_EQ(loaded.flags, 7u);
    EXPECT_EQ(loaded.picture, "red");
    EXPECT_EQ(platform.shownTip(), "Quillet");

    tray->SetIconIndex(1);
    EXPECT_EQ(platform.shownPicture(), "green");
    EXPECT_THAT(shell.log, IsEmpty());
}

TEST_F(TrayCompTest, LoadedWithoutImageListShowsTheApplicationIcon) {
    auto tray = makeTray();
    tray->SetVisible(true);
    tray->SetIconIndex(1); // no list: the index is kept, the current picture sent again
    tray->Loaded();
    EXPECT_EQ(tray->IconIndex(), 1);
    EXPECT_EQ(platform.calls.back().op, Op::Modify);
    EXPECT_EQ(platform.shownPicture(), "application");
}

struct HintCase {
    const char* name;
    std::string first;
    std::string second;
    std::string shownAfter; // the tooltip in the record after the second hint
    std::uint32_t flagsAfter;
    bool secondSent;
};

class HintTest : public TrayCompTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, SecondHint) {
    const auto& c = GetParam();
    auto tray = makeTray();
    tray->SetVisible(true);
    tray->SetHint(c.first);
    // Counted after the first hint, so that just the calls caused by the second one decide the
    // check.
    const auto sentBefore = platform.calls.size();
    tray->SetHint(c.second);
    // A hint that is too long is refused whole and not cut: after 64 bytes the record still holds
    // "Quillet" and flags 7. An empty hint does change the record, to no text and flags 3, and is
    // sent.
    EXPECT_EQ(tray->IconData().szTip, c.shownAfter);
    EXPECT_EQ(tray->IconData().uFlags, c.flagsAfter);
    EXPECT_EQ(platform.calls.size() > sentBefore, c.secondSent);
    if (c.secondSent) {
        EXPECT_EQ(platform.calls.back().flags, c.flagsAfter);
    }
}

const std::string hint63(63, 'x');
// 32 letters of two bytes each: 64 bytes, too long for the tooltip's 63.
std::string wideHint() {
    std::string text;
    for (int i = 0; i < 32; ++i)
        text += "\xc3\xa9";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Tooltip, HintTest,
    ::testing::Values(HintCase{"Exactly63Shown", "Quillet", hint63, hint63, 7, true},
                      HintCase{"SixtyFourRefused", "Quillet", std::string(64, 'y'), "Quillet", 7,
                               false},
                      HintCase{"SixtyFourBytesRefused", "Quillet", wideHint(), "Quillet", 7, false},
                      HintCase{"SameHintSendsNothing", "Quillet", "Quillet", "Quillet", 7, false},
                      HintCase{"EmptyDropsOnlyTheTipFlag", "Quillet", "", "", 3, true},
                      HintCase{"NonEmptyAfterEmpty", "", "Q", "Q", 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayCompTest, EmptyHintKeepsPicturesAndCallbacksWorking) {
    auto tray = makeLoadedTray(&pictures);
    int presses = 0;
    tray->SetOnLButtonDown([&](void*) { ++presses; });
    tray->SetHint("");
    // The flags are down to 3 here, which still covers the picture and the callback message.
    tray->SetIconIndex(2);
    EXPECT_EQ(platform.calls.back().op, Op::Modify);
    EXPECT_TRUE(platform.calls.back().succeeded);
    EXPECT_EQ(platform.shownPicture(), "yellow");
    platform.mouse(WM_LBUTTONDOWN);
    EXPECT_EQ(presses, 1);
}

TEST_F(TrayCompTest, RefusedAddAsksTheApplicationToEndAndStillSetsHide) {
    auto tray = makeTray();
    // Hide and the notification are cleared beforehand, so finding both set at the end proves that
    // SetVisible(true) sets them even when the add is refused.
    tray->SetHide(false);
    shell.onMinimize = nullptr;
    platform.refuseAdd = true;
    tray->SetVisible(true);
    // The fake terminate() just logs and returns, so the component runs on after it and its final
    // state can be checked.
    EXPECT_THAT(shell.log,
                ElementsAre("message box: Cannot Create System Shell Notification Icon / "
                            "Application Error",
                            "terminate"));
    EXPECT_TRUE(tray->Visible());
    EXPECT_TRUE(tray->Hide());
    EXPECT_TRUE(shell.onMinimize) << "the notifications are installed again";
}

TEST_F(TrayCompTest, RefusedDeleteAsksTheApplicationToEndAndClearsHide) {
    auto tray = makeTray();
    tray->SetVisible(false); // never added
    EXPECT_THAT(shell.log,
                ElementsAre("message box: Cannot Remove System Shell Notification Icon / "
                            "Application Error",
                            "terminate"));
    // Hide was on from the constructor; a refused removal still switches it off.
    EXPECT_FALSE(tray->Hide());
}

TEST_F(TrayCompTest, ShowingAndRemovingAreNotComparedWithTheValueBefore) {
    auto tray = makeTray();
    tray->SetVisible(true);
    // The area already holds this id and refuses the second add, which is reported like any failed
    // add. The first icon stays, so the removal that follows succeeds and adds nothing to the log.
    tray->SetVisible(true);
    tray->SetVisible(false);
    ASSERT_EQ(platform.calls.size(), 4u);
    EXPECT_EQ(platform.calls[1].op, Op::Add);
    EXPECT_TRUE(platform.calls[1].succeeded);
    EXPECT_EQ(platform.calls[2].op, Op::Add);
    EXPECT_FALSE(platform.calls[2].succeeded);
    EXPECT_EQ(platform.calls[3].op, Op::Remove);
    EXPECT_FALSE(platform.shown());
    EXPECT_FALSE(tray->Hide());
    EXPECT_THAT(shell.log,
                ElementsAre("message box: Cannot Create System Shell Notification Icon / "
                            "Application Error",
                            "terminate"));
}

TEST_F(TrayCompTest, IndexOutsideTheListIsStoredAndLeavesNoPicture) {
    fake::PictureList two({"red", "green"});
    auto tray = makeLoadedTray(&two);
    // The list has two pictures and answers null for index 5. The modify is still sent, with no
    // picture in it.
    tray->SetIconIndex(5);
    EXPECT_EQ(tray->IconIndex(), 5);
    EXPECT_EQ(tray->Icon(), nullptr);
    EXPECT_EQ(platform.calls.back().picture, "");
}

TEST_F(TrayCompTest, DefaultIconBringsBackTheApplicationIcon) {
    auto tray = makeLoadedTray(&pictures);
    tray->SetDefaultIcon();
    EXPECT_EQ(platform.shownPicture(), "application");
}

// Each gateway reply sets the picture again; only a change may reach the area.
TEST_F(TrayCompTest, ThePictureReachesTheAreaOnlyWhenItChanges) {
    auto tray = makeLoadedTray(&pictures);
    tray->SetIconIndex(1);
    const auto sent = platform.calls.size();
    for (int repeat = 0; repeat < 3; ++repeat)
        tray->SetIconIndex(1);
    EXPECT_EQ(platform.calls.size(), sent);
    tray->SetIconIndex(0);
    // Exactly one more call: the three repeats sent nothing, and the change back to 0 sends one
    // modify.
    ASSERT_EQ(platform.calls.size(), sent + 1);
    EXPECT_EQ(platform.shownPicture(), "red");
}

TEST_F(TrayCompTest, DesigningStoresPropertiesAndTouchesNothingElse) {
    auto tray = makeTray(true);
    EXPECT_FALSE(platform.connected());
    tray->SetVisible(true);
    tray->SetHint("Quillet");
    tray->SetIcons(&pictures);
    tray->SetIconIndex(2);
    tray->SetAnimate(true);
    tray->Loaded();
    tray->EndSession();
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(tray->Hint(), "Quillet");
    // Unlike the other values set above, the index does not read back: it is 0 after
    // SetIconIndex(2).
    EXPECT_EQ(tray->IconIndex(), 0);
    EXPECT_TRUE(tray->Animate());
    // Destroyed before the checks, so that they also cover anything the destructor might send.
    tray.reset();
    EXPECT_THAT(platform.calls, IsEmpty());
    EXPECT_FALSE(platform.clockRunning);
    EXPECT_FALSE(shell.onMinimize);
    EXPECT_THAT(shell.log, IsEmpty());
}

struct AnimationCase {
    const char* name;
    std::vector<std::string> pictures;
    std::vector<int> indexesAfterTicks;
};

class AnimationTest : public TrayCompTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationTest, TicksStepThroughTheListAndWrap) {
    const auto& c = GetParam();
    fake::PictureList list(c.pictures);
    auto tray = makeLoadedTray(&list);
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.indexesAfterTicks.size(); ++i) {
        // Called directly, as the fake clock does not tick. Starting from index 0, three pictures
        // give 1, 2, 0, 1; a single picture or an empty list stays at 0, and for the empty list
        // the picture sent has no name.
        tray->OnAnimation(nullptr);
        seen.push_back(tray->IconIndex());
        EXPECT_EQ(platform.calls.back().picture, fake::nameOf(list.picture(tray->IconIndex())));
    }
    EXPECT_EQ(seen, c.indexesAfterTicks);
}

INSTANTIATE_TEST_SUITE_P(
    Animation, AnimationTest,
    ::testing::Values(AnimationCase{"ThreePictures", {"red", "green", "yellow"}, {1, 2, 0, 1}},
                      AnimationCase{"OnePicture", {"red"}, {0, 0}},
                      AnimationCase{"EmptyList", {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayCompTest, AnimateNeedsAnImageList) {
    auto tray = makeTray();
    tray->SetAnimate(true);
    EXPECT_FALSE(tray->Animate());
    EXPECT_FALSE(platform.clockRunning);
    tray->SetIcons(&pictures);
    // Set before the animation starts, so the clock is started with 250 and not with the default
    // 1000.
    tray->SetInterval(250);
    tray->SetAnimate(true);
    EXPECT_TRUE(tray->Animate());
    EXPECT_EQ(tray->Interval(), 250);
    EXPECT_TRUE(platform.clockRunning);
    EXPECT_EQ(platform.clockInterval, 250);
    // Taking the list away does not stop a running clock by itself.
    tray->SetIcons(nullptr);
    tray->SetAnimate(false);
    EXPECT_TRUE(tray->Animate()) << "without a list, switching off is ignored as well";
    EXPECT_TRUE(platform.clockRunning);
    tray.reset();
    EXPECT_FALSE(platform.clockRunning) << "the clock goes with the component";
}

TEST_F(TrayCompTest, TickAfterTheListIsGoneStopsTheAnimation) {
    auto list = std::make_unique<fake::PictureList>(std::vector<std::string>{"red"});
    auto tray = makeLoadedTray(list.get());
    tray->SetAnimate(true);
    // The component was handed a plain pointer to this list, yet answers null for it once the list
    // is destroyed. The tick below must therefore end the animation without touching the list or
    // sending a modify.
    list.reset();
    EXPECT_EQ(tray->Icons(), nullptr) << "a destroyed list is not used";
    const auto sent = platform.calls.size();
    tray->OnAnimation(nullptr);
    EXPECT_FALSE(tray->Animate());
    EXPECT_FALSE(platform.clockRunning);
    EXPECT_EQ(platform.calls.size(), sent);
}

TEST_F(TrayCompTest, EndOfSessionMessages) {
    auto tray = makeLoadedTray(&pictures);
    // A nonzero answer tells Windows that the session may end. The icon stays until WM_ENDSESSION
    // confirms it.
    EXPECT_EQ(platform.send(WM_QUERYENDSESSION), 1);
    EXPECT_TRUE(platform.shown());
    // FALSE: the end was called off, and the icon stays.
    EXPECT_EQ(platform.send(WM_ENDSESSION, 0), 0);
    EXPECT_TRUE(platform.shown());
    EXPECT_EQ(platform.send(WM_ENDSESSION, 1), 0);
    EXPECT_FALSE(platform.shown());
    // Visible records what is wanted, not what the area holds, so it stays true after the icon is
    // removed.
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(platform.send(WM_ENDSESSION, 1), 0);
    EXPECT_EQ(platform.calls.back().op, Op::Remove);
    EXPECT_FALSE(platform.calls.back().succeeded);
    EXPECT_THAT(shell.log, IsEmpty()) << "a refused delete here shows nothing";
    EXPECT_EQ(platform.send(WM_NULL), 0);
}

TEST_F(TrayCompTest, RestartedAreaGetsTheShownIconBackQuietly) {
    auto tray = makeTray();
    tray->NotificationAreaRestarted();
    EXPECT_FALSE(platform.shown()) << "an icon not wanted stays out";
    tray->SetVisible(true);
    // The same refusal after SetVisible(true) would bring a message box and terminate(); after a
    // restart of the area it must do neither.
    platform.refuseAdd = true;
    tray->NotificationAreaRestarted();
    EXPECT_EQ(platform.calls.back().op, Op::Add);
    EXPECT_THAT(shell.log, IsEmpty()) << "a refused add here shows nothing";
}

struct CallbackCase {
    std::intptr_t lParam;
    const char* event; // nullptr: nothing is raised
};

class CallbackTest : public TrayCompTest, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(CallbackTest, RaisesTheMatchingEventOnly) {
    auto tray = makeLoadedTray(&pictures);
    std::vector<std::string> raised;
    auto record = [&](const char* name) {
        // The name is captured by value because it is a parameter of the outer lambda, gone by the
        // time the handler runs. The list and the component are still there then, so references do
        // for them.
        return [&raised, name, &tray](void* sender) {
            EXPECT_EQ(sender, tray.get());
            raised.push_back(name);
        };
    };
    tray->SetOnLButtonDown(record("LButtonDown"));
    tray->SetOnLButtonUp(record("LButtonUp"));
    tray->SetOnLButtonDblClick(record("LButtonDblClick"));
    tray->SetOnRButtonDown(record("RButtonDown"));
    tray->SetOnRButtonUp(record("RButtonUp"));
    tray->SetOnRButtonDblClick(record("RButtonDblClick"));
    platform.mouse(GetParam().lParam);
    // Tested first, since a null name cannot be turned into a string for the matcher.
    if (GetParam().event) {
        EXPECT_THAT(raised, ElementsAre(GetParam().event));
    } else {
        EXPECT_THAT(raised, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mouse, CallbackTest,
    ::testing::Values(CallbackCase{513, "LButtonDown"}, CallbackCase{514, "LButtonUp"},
                      CallbackCase{515, "LButtonDblClick"}, CallbackCase{516, "RButtonDown"},
                      CallbackCase{517, "RButtonUp"}, CallbackCase{518, "RButtonDblClick"},
                      CallbackCase{512, nullptr}, CallbackCase{519, nullptr},
                      CallbackCase{0, nullptr}));

TEST_F(TrayCompTest, OtherMessageNumbersAreNotMouseCallbacks) {
    auto tray = makeLoadedTray(&pictures);
    bool raised = false;
    tray->SetOnLButtonDown([&](void*) { raised = true; });
    // The mouse number in lParam is valid, but it counts only when the message itself is
    // TrayCallbackMessage.
    platform.send(TrayCallbackMessage + 1, 0, WM_LBUTTONDOWN);
    EXPECT_FALSE(raised);
}

TEST_F(TrayCompTest, HandlerErrorGoesToTheErrorBoxAndIsAnsweredWithZero) {
    auto tray = makeLoadedTray(&pictures);
    int calls = 0;
    tray->SetOnRButtonDblClick([&](void*) {
        ++calls;
        throw std::runtime_error("Socket Error # 101");
    });
    // The exception has to be caught within WindowRoutine. If it escaped, it would come out of
    // send() and end the test before the log is compared.
    EXPECT_EQ(platform.send(TrayCallbackMessage, 0, WM_RBUTTONDBLCLK), 0);
    EXPECT_THAT(shell.log, ElementsAre("error box: Socket Error # 101"));
    platform.mouse(WM_RBUTTONDBLCLK);
    EXPECT_EQ(calls, 2) << "the window goes on answering";
}

// Which of the six routines RestoreOn and PopupMenuOn answer.
struct ActionCase {
    TTrayCompButtonClick action;
    std::intptr_t answeringLParam; // 0: none
};

class ActionTest : public TrayCompTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, RestoreThenMenuThenEvent) {
    auto tray = makeLoadedTray(&pictures);
    tray->SetRestoreOn(GetParam().action);
    tray->SetPopupMenuOn(GetParam().action);
    // Written to the shell's log, so that its place among the taskbar, menu and event entries is
    // checked too.
    tray->SetOnRestore([&](void*) { shell.log.push_back("OnRestore"); });
    auto recordEvent = [&](void*) { shell.log.push_back("event"); };
    tray->SetOnLButtonDown(recordEvent);
    tray->SetOnLButtonUp(recordEvent);
    tray->SetOnLButtonDblClick(recordEvent);
    tray->SetOnRButtonDown(recordEvent);
    tray->SetOnRButtonUp(recordEvent);
    tray->SetOnRButtonDblClick(recordEvent);

    // Relies on the six mouse messages having consecutive numbers, 513 to 518. Each is sent, so
    // the five that do not match the action are checked as well.
    for (std::intptr_t lParam = WM_LBUTTONDOWN; lParam <= WM_RBUTTONDBLCLK; ++lParam) {
        shell.log.clear();
        platform.mouse(lParam);
        if (lParam == GetParam().answeringLParam) {
            // The application is not minimized here, so there is no "restore" entry and the
            // taskbar pair comes once.
            EXPECT_THAT(shell.log, ElementsAre("taskbar restore", "taskbar foreground", "OnRestore",
                                               "menu", "event"))
                << lParam;
        } else {
            EXPECT_THAT(shell.log, ElementsAre("event")) << lParam;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ActionTest,
    ::testing::Values(ActionCase{arLeftClick, 513}, ActionCase{arLeftClickUp, 514},
                      ActionCase{arLeftDblClick, 515}, ActionCase{arRightClick, 516},
                      ActionCase{arRightClickUp, 517}, ActionCase{arRightDblClick, 518},
                      ActionCase{arNone, 0}));

TEST_F(TrayCompTest, RestoreByMouseWhileMinimizedRunsTwice) {
    auto tray = makeTray(); // RestoreOn stays at the left double click
    tray->SetVisible(true);
    int restores = 0;
    tray->SetOnRestore([&](void*) { ++restores; });
    shell.minimized = true;
    platform.mouse(WM_LBUTTONDBLCLK);
    // The click runs Restore, which restores the application; that raises the application's
    // notification, which leads into Restore again. The inner run writes the first taskbar pair
    // and the outer run the second, so OnRestore is raised twice.
    EXPECT_THAT(shell.log, ElementsAre("restore", "taskbar restore", "taskbar foreground",
                                       "taskbar restore", "taskbar foreground"));
    EXPECT_EQ(restores, 2);
}

struct HideCase {
    bool visible;
    bool hide;
    bool taskbarTouched;
};

class MinimizeTest : public TrayCompTest, public ::testing::WithParamInterface<HideCase> {};

TEST_P(MinimizeTest, TaskbarWindowFollowsOnlyWhileShownAndHiding) {
    auto tray = makeTray();
    // SetVisible(false) is not called for the other cases: with no icon added it would report an
    // error, write to the log and clear Hide.
    if (GetParam().visible)
        tray->SetVisible(true);
    // Must follow SetVisible(true), which switches Hide on and would overwrite the case's value.
    tray->SetHide(GetParam().hide);
    int minimized = 0;
    int restored = 0;
    tray->SetOnMinimize([&](void*) { ++minimized; });
    tray->SetOnRestore([&](void*) { ++restored; });

    shell.minimize(); // the user minimizes a window: the application's notification runs
    shell.restore();
    if (GetParam().taskbarTouched) {
        EXPECT_THAT(shell.log, ElementsAre("minimize", "taskbar hide", "restore", "taskbar restore",
                                           "taskbar foreground"));
    } else {
        EXPECT_THAT(shell.log, ElementsAre("minimize", "restore"));
    }
    // The component's events are raised once in all four cases, also when the taskbar window is
    // left alone.
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
}

INSTANTIATE_TEST_SUITE_P(Taskbar, MinimizeTest,
                         ::testing::Values(HideCase{true, true, true}, HideCase{true, false, false},
                                           HideCase{false, true, false},
                                           HideCase{false, false, false}));

TEST_F(TrayCompTest, TaskbarStaysHiddenAfterTheSessionEndRemovedTheIcon) {
    auto tray = makeLoadedTray(&pictures);
    platform.send(WM_ENDSESSION, 1);
    shell.minimize();
    // The icon is gone, but Visible and Hide are both still true, and minimizing goes by them.
    EXPECT_THAT(shell.log, ElementsAre("minimize", "taskbar hide"));
}

TEST_F(TrayCompTest, NotificationsLeadToTheComponentMadeOrShownLast) {
    auto first = makeTray();
    fake::Platform secondPlatform{shell.log};
    // The shell has a single slot for each notification, so constructing this component takes both
    // slots over from the first.
    TTrayComp second(shell, secondPlatform);
    int firstMinimized = 0;
    int secondMinimized = 0;
    first->SetOnMinimize([&](void*) { ++firstMinimized; });
    second.SetOnMinimize([&](void*) { ++secondMinimized; });
    shell.minimize();
    // Needed before the next minimize(), which the shell ignores while it is already minimized.
    shell.restore();
    EXPECT_EQ(secondMinimized, 1);
    // Showing the first component installs its handlers again, so the next minimize reaches it and
    // no longer the second.
    first->SetVisible(true);
    shell.minimize();
    EXPECT_EQ(firstMinimized, 1);
    EXPECT_EQ(secondMinimized, 1);
}

TEST_F(TrayCompTest, DestroyedComponentRemovesItsIconAndHearsNothingMore) {
    auto tray = makeLoadedTray(&pictures);
    bool raised = false;
    tray->SetOnMinimize([&](void*) { raised = true; });
    tray.reset();
    EXPECT_EQ(platform.calls.back().op, Op::Remove);
    EXPECT_FALSE(platform.shown());
    EXPECT_FALSE(platform.connected()) << "the window's messages no longer reach it";
    // The shell outlives the component and would still call a handler left in its slot. The single
    // log entry below also shows that the icon was removed without an error report.
    shell.minimize();
    EXPECT_FALSE(raised);
    EXPECT_THAT(shell.log, ElementsAre("minimize"));
}

TEST_F(TrayCompTest, DerivedComponentReplacesASingleStep) {
    class Counting final : public TTrayComp {
    public:
        using TTrayComp::TTrayComp;
        void Update() override {
            ++updates;
            TTrayComp::Update();
        }
        // Does not call the base, so neither the application nor the taskbar window is touched.
        void Restore() override { ++restores; }
        int updates = 0;
        int restores = 0;
    };
    // The modify sent during construction is not counted, because a virtual call made while the
    // base is being built does not reach this override.
    Counting tray(shell, platform);
    tray.SetVisible(true);
    tray.SetHint("Quillet");
    tray.SetIcons(&pictures);
    tray.Loaded();
    tray.SetIconIndex(1);
    tray.OnAnimation(nullptr);
    EXPECT_EQ(tray.updates, 5) << "hint, loaded, index, and the tick's index and extra update";
    platform.mouse(WM_LBUTTONDBLCLK);
    // Set by hand so that restore() does not return early. The double click makes one restore,
    // through the default RestoreOn, and the application's notification makes the second.
    shell.minimized = true;
    shell.restore();
    EXPECT_EQ(tray.restores, 2);
}

} // namespace
} // namespace quillet
