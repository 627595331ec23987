#include "tray/Traycomp.h"
#include "tests/tray/FakeApplicationShell.h"
#include "tests/tray/FakeNotifyIconService.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMenu>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace quillet;
using Op = FakeNotifyIconService::Op;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

QPixmap picture(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

class TrayCompTest : public ::testing::Test {
protected:
    TrayCompTest() {
        for (auto colour : {Qt::red, Qt::green, Qt::yellow})
            pictures.add(picture(colour));
    }

    std::unique_ptr<TTrayComp> makeTray(bool designing = false) {
        return std::make_unique<TTrayComp>(nullptr, shell, service, designing);
    }

    // The main window's stored settings, in the order they reach its tray icon.
    std::unique_ptr<TTrayComp> makeLoadedTray(TImageList* icons) {
        auto tray = makeTray();
        tray->SetVisible(true);
        tray->SetHint(QStringLiteral("Quillet"));
        tray->SetHide(true);
        tray->SetRestoreOn(arNone);
        tray->SetPopupMenuOn(arNone);
        tray->SetIcons(icons);
        tray->Loaded();
        return tray;
    }

    qint64 key(int index) const { return pictures.getIcon(index).cacheKey(); }

    static void deliverPosted() { QCoreApplication::processEvents(); }

    FakeApplicationShell shell;
    FakeNotifyIconService service;
    TImageList pictures;
};

TEST_F(TrayCompTest, ConstructionFillsTheRecordAndTriesOneModifyBeforeAnyAdd) {
    auto tray = makeTray();
    const auto& data = tray->IconData();
    EXPECT_EQ(data.cbSize, 88u);
    EXPECT_NE(data.hWnd, nullptr);
    EXPECT_EQ(data.uID, reinterpret_cast<std::uintptr_t>(tray.get()));
    EXPECT_EQ(data.uFlags, 3u);
    EXPECT_EQ(data.uCallbackMessage, 1124u);
    EXPECT_STREQ(data.szTip, "");

    ASSERT_EQ(service.calls.size(), 1u);
    EXPECT_EQ(service.calls[0].op, Op::Modify);
    EXPECT_FALSE(service.calls[0].succeeded);
    EXPECT_EQ(service.calls[0].picture, shell.iconKey());
    EXPECT_TRUE(shell.onMinimize);
    EXPECT_TRUE(shell.onRestore);
}

TEST_F(TrayCompTest, ConstructorValuesDifferFromTheStoredFormDefaults) {
    auto tray = makeTray();
    EXPECT_FALSE(tray->Visible());
    EXPECT_TRUE(tray->Hint().isEmpty());
    EXPECT_EQ(tray->PopupMenu(), nullptr);
    EXPECT_TRUE(tray->Hide());
    EXPECT_EQ(tray->RestoreOn(), arLeftDblClick);
    EXPECT_EQ(tray->PopupMenuOn(), arNone);
    EXPECT_EQ(tray->Icons(), nullptr);
    EXPECT_EQ(tray->IconIndex(), 0);
    EXPECT_EQ(tray->Interval(), 1000);
    EXPECT_FALSE(tray->Animate());
    EXPECT_EQ(tray->Icon().cacheKey(), shell.iconKey());
}

TEST_F(TrayCompTest, MainWindowSettingsReachTheServiceInTheirStoredOrder) {
    auto tray = makeLoadedTray(&pictures);
    ASSERT_EQ(service.calls.size(), 4u);
    const auto& add = service.calls[1];
    EXPECT_EQ(add.op, Op::Add);
    EXPECT_TRUE(add.succeeded);
    EXPECT_EQ(add.flags, 3u);
    EXPECT_EQ(add.tip, "");
    EXPECT_EQ(add.picture, shell.iconKey());

    const auto& tip = service.calls[2];
    EXPECT_EQ(tip.op, Op::Modify);
    EXPECT_EQ(tip.flags, 7u);
    EXPECT_EQ(tip.tip, "Quillet");
    EXPECT_EQ(tip.picture, shell.iconKey());

    const auto& loaded = service.calls[3];
    EXPECT_EQ(loaded.op, Op::Modify);
    EXPECT_EQ(loaded.flags, 7u);
    EXPECT_EQ(loaded.picture, key(0));
    EXPECT_EQ(service.shownTip(), "Quillet");
    EXPECT_EQ(service.shownPicture(), key(0));

    tray->SetIconIndex(1);
    EXPECT_EQ(service.shownPicture(), key(1));
    EXPECT_THAT(shell.log, IsEmpty());
}

TEST_F(TrayCompTest, LoadedWithoutImageListShowsTheApplicationIcon) {
    auto tray = makeTray();
    tray->SetVisible(true);
    tray->SetIconIndex(1); // no list: the index is kept, the current picture sent again
    tray->Loaded();
    EXPECT_EQ(tray->IconIndex(), 1);
    EXPECT_EQ(service.calls.back().op, Op::Modify);
    EXPECT_EQ(service.shownPicture(), shell.iconKey());
}

struct HintCase {
    const char* name;
    QString first;
    QString second;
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
    const auto sentBefore = service.calls.size();
    tray->SetHint(c.second);
    EXPECT_EQ(tray->IconData().szTip, c.shownAfter);
    EXPECT_EQ(tray->IconData().uFlags, c.flagsAfter);
    EXPECT_EQ(service.calls.size() > sentBefore, c.secondSent);
    if (c.secondSent) {
        EXPECT_EQ(service.calls.back().flags, c.flagsAfter);
    }
}

const QString hint63 = QString(63, QLatin1Char('x'));
const QString hint64 = QString(64, QLatin1Char('y'));
// 32 letters that take two bytes each: 64 bytes, too long for the tooltip's 63.
const QString wideHint = QString(32, QChar(0x00e9));

INSTANTIATE_TEST_SUITE_P(
    Tooltip, HintTest,
    ::testing::Values(HintCase{"Exactly63Shown", "Quillet", hint63, hint63.toStdString(), 7, true},
                      HintCase{"SixtyFourRefused", "Quillet", hint64, "Quillet", 7, false},
                      HintCase{"SixtyFourBytesRefused", "Quillet", wideHint, "Quillet", 7, false},
                      HintCase{"SameHintSendsNothing", "Quillet", "Quillet", "Quillet", 7, false},
                      HintCase{"EmptyDropsOnlyTheTipFlag", "Quillet", "", "", 3, true},
                      HintCase{"NonEmptyAfterEmpty", "", "Q", "Q", 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayCompTest, EmptyHintKeepsPicturesAndCallbacksWorking) {
    auto tray = makeLoadedTray(&pictures);
    int presses = 0;
    tray->SetOnLButtonDown([&](QObject*) { ++presses; });
    tray->SetHint(QString());
    tray->SetIconIndex(2);
    EXPECT_EQ(service.calls.back().op, Op::Modify);
    EXPECT_TRUE(service.calls.back().succeeded);
    EXPECT_EQ(service.shownPicture(), key(2));
    service.mouse(WM_LBUTTONDOWN);
    deliverPosted();
    EXPECT_EQ(presses, 1);
}

TEST_F(TrayCompTest, RefusedAddAsksTheApplicationToEndAndStillSetsHide) {
    auto tray = makeTray();
    tray->SetHide(false);
    shell.onMinimize = nullptr;
    service.refuseAdd = true;
    tray->SetVisible(true);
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
    EXPECT_FALSE(tray->Hide());
}

TEST_F(TrayCompTest, ShowingAndRemovingAreNotComparedWithTheValueBefore) {
    auto tray = makeTray();
    tray->SetVisible(true);
    tray->SetVisible(true);
    tray->SetVisible(false);
    ASSERT_EQ(service.calls.size(), 4u);
    EXPECT_EQ(service.calls[1].op, Op::Add);
    EXPECT_TRUE(service.calls[1].succeeded);
    EXPECT_EQ(service.calls[2].op, Op::Add);
    EXPECT_FALSE(service.calls[2].succeeded);
    EXPECT_EQ(service.calls[3].op, Op::Remove);
    EXPECT_FALSE(service.shown());
    EXPECT_FALSE(tray->Hide());
    EXPECT_THAT(shell.log,
                ElementsAre("message box: Cannot Create System Shell Notification Icon / "
                            "Application Error",
                            "terminate"));
}

TEST_F(TrayCompTest, IndexOutsideTheListIsStoredAndLeavesNoPicture) {
    TImageList two;
    two.add(picture(Qt::red));
    two.add(picture(Qt::green));
    auto tray = makeLoadedTray(&two);
    tray->SetIconIndex(5);
    EXPECT_EQ(tray->IconIndex(), 5);
    EXPECT_TRUE(tray->Icon().isNull());
    EXPECT_EQ(service.calls.back().picture, 0);
}

TEST_F(TrayCompTest, DefaultIconBringsBackTheApplicationIcon) {
    auto tray = makeLoadedTray(&pictures);
    tray->SetDefaultIcon();
    EXPECT_EQ(service.shownPicture(), shell.iconKey());
}

TEST_F(TrayCompTest, DesigningStoresPropertiesAndTouchesNothingElse) {
    auto tray = makeTray(true);
    EXPECT_EQ(tray->IconData().hWnd, nullptr);
    tray->SetVisible(true);
    tray->SetHint(QStringLiteral("Quillet"));
    tray->SetIcons(&pictures);
    tray->SetIconIndex(2);
    tray->Loaded();
    tray->EndSession();
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(tray->Hint(), "Quillet");
    EXPECT_EQ(tray->IconIndex(), 0);
    tray.reset();
    EXPECT_THAT(service.calls, IsEmpty());
    EXPECT_FALSE(shell.onMinimize);
    EXPECT_THAT(shell.log, IsEmpty());
}

struct AnimationCase {
    const char* name;
    int pictures;
    std::vector<int> indexesAfterTicks;
};

class AnimationTest : public TrayCompTest, public ::testing::WithParamInterface<AnimationCase> {};

TEST_P(AnimationTest, TicksStepThroughTheListAndWrap) {
    const auto& c = GetParam();
    TImageList list;
    for (int i = 0; i < c.pictures; ++i)
        list.add(picture(Qt::GlobalColor(Qt::red + i)));
    auto tray = makeLoadedTray(&list);
    std::vector<int> seen;
    for (std::size_t i = 0; i < c.indexesAfterTicks.size(); ++i) {
        tray->OnAnimation(nullptr);
        seen.push_back(tray->IconIndex());
        const qint64 expected = list.getIcon(tray->IconIndex()).isNull()
                                    ? 0
                                    : list.getIcon(tray->IconIndex()).cacheKey();
        EXPECT_EQ(service.calls.back().picture, expected);
    }
    EXPECT_EQ(seen, c.indexesAfterTicks);
}

INSTANTIATE_TEST_SUITE_P(Animation, AnimationTest,
                         ::testing::Values(AnimationCase{"ThreePictures", 3, {1, 2, 0, 1}},
                                           AnimationCase{"OnePicture", 1, {0, 0}},
                                           AnimationCase{"EmptyList", 0, {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayCompTest, AnimateNeedsAnImageList) {
    auto tray = makeTray();
    tray->SetAnimate(true);
    EXPECT_FALSE(tray->Animate());
    tray->SetIcons(&pictures);
    tray->SetInterval(250);
    tray->SetAnimate(true);
    EXPECT_TRUE(tray->Animate());
    EXPECT_EQ(tray->Interval(), 250);
    tray->SetIcons(nullptr);
    tray->SetAnimate(false);
    EXPECT_TRUE(tray->Animate()) << "without a list, switching off is ignored as well";
}

TEST_F(TrayCompTest, TickAfterTheListIsGoneStopsTheAnimation) {
    auto list = std::make_unique<TImageList>();
    list->add(picture(Qt::red));
    auto tray = makeLoadedTray(list.get());
    tray->SetAnimate(true);
    list.reset();
    const auto sent = service.calls.size();
    tray->OnAnimation(nullptr);
    EXPECT_FALSE(tray->Animate());
    EXPECT_EQ(service.calls.size(), sent);
}

TEST_F(TrayCompTest, EndOfLogOnMessages) {
    auto tray = makeLoadedTray(&pictures);
    auto* window = tray->IconData().hWnd;
    EXPECT_EQ(window->send(WM_QUERYENDSESSION), 1);
    EXPECT_TRUE(service.shown());
    // The icon goes even when the end is called off (WParam 0).
    EXPECT_EQ(window->send(WM_ENDSESSION, 0), 0);
    EXPECT_FALSE(service.shown());
    EXPECT_TRUE(tray->Visible());
    EXPECT_EQ(window->send(WM_ENDSESSION, 1), 0);
    EXPECT_EQ(service.calls.back().op, Op::Remove);
    EXPECT_FALSE(service.calls.back().succeeded);
    EXPECT_THAT(shell.log, IsEmpty()) << "a refused delete here shows nothing";
    EXPECT_EQ(window->send(WM_NULL), 0);
}

TEST_F(TrayCompTest, EveryUtilityWindowIsAskedAtLogOff) {
    auto first = makeLoadedTray(&pictures);
    auto second = makeTray();
    second->SetVisible(true);
    EXPECT_TRUE(UtilityWindow::sendToAll(WM_QUERYENDSESSION));
    UtilityWindow refusing([](TMessage& message) { message.Result = 0; });
    EXPECT_FALSE(UtilityWindow::sendToAll(WM_QUERYENDSESSION));
    UtilityWindow::sendToAll(WM_ENDSESSION, 1);
    EXPECT_FALSE(service.shown());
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
        return [&raised, name, &tray](QObject* sender) {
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
    service.mouse(GetParam().lParam);
    EXPECT_THAT(raised, IsEmpty()) << "callbacks come through the event loop";
    deliverPosted();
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
    tray->SetOnLButtonDown([&](QObject*) { raised = true; });
    tray->IconData().hWnd->send(TrayCallbackMessage + 1, 0, WM_LBUTTONDOWN);
    EXPECT_FALSE(raised);
}

TEST_F(TrayCompTest, HandlerErrorGoesToTheErrorBoxAndIsAnsweredWithZero) {
    auto tray = makeLoadedTray(&pictures);
    int calls = 0;
    tray->SetOnRButtonDblClick([&](QObject*) {
        ++calls;
        throw std::runtime_error("Socket Error # 101");
    });
    auto* window = tray->IconData().hWnd;
    EXPECT_EQ(window->send(TrayCallbackMessage, 0, WM_RBUTTONDBLCLK), 0);
    EXPECT_THAT(shell.log, ElementsAre("error box: Socket Error # 101"));
    service.mouse(WM_RBUTTONDBLCLK);
    deliverPosted();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(shell.log.size(), 2u);
}

// Which of the six routines RestoreOn and PopupMenuOn answer.
struct ActionCase {
    TTrayCompButtonClick action;
    std::intptr_t answeringLParam; // 0: none
};

class ActionTest : public TrayCompTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionTest, RestoreThenMenuThenEvent) {
    auto tray = makeLoadedTray(&pictures);
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        shell.log.push_back("menu");
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    tray->SetPopupMenu(&menu);
    tray->SetRestoreOn(GetParam().action);
    tray->SetPopupMenuOn(GetParam().action);
    tray->SetOnRestore([&](QObject*) { shell.log.push_back("OnRestore"); });
    auto recordEvent = [&](QObject*) { shell.log.push_back("event"); };
    tray->SetOnLButtonDown(recordEvent);
    tray->SetOnLButtonUp(recordEvent);
    tray->SetOnLButtonDblClick(recordEvent);
    tray->SetOnRButtonDown(recordEvent);
    tray->SetOnRButtonUp(recordEvent);
    tray->SetOnRButtonDblClick(recordEvent);

    for (std::intptr_t lParam = WM_LBUTTONDOWN; lParam <= WM_RBUTTONDBLCLK; ++lParam) {
        shell.log.clear();
        shell.minimized = false;
        tray->IconData().hWnd->send(TrayCallbackMessage, 0, lParam);
        if (lParam == GetParam().answeringLParam) {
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

TEST_F(TrayCompTest, MenuPopsUpAtTheCursor) {
    auto tray = makeTray();
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QPoint shownAt;
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&] {
        QTimer::singleShot(0, &menu, [&] {
            shownAt = menu.pos();
            menu.close();
        });
    });
    QCursor::setPos(40, 30);
    tray->SetPopupMenu(&menu);
    tray->ShowMenu();
    EXPECT_EQ(shownAt, QCursor::pos());
}

TEST_F(TrayCompTest, ShowMenuWithoutMenuDoesNothing) {
    auto tray = makeTray();
    auto menu = std::make_unique<QMenu>();
    tray->SetPopupMenu(menu.get());
    menu.reset();
    EXPECT_EQ(tray->PopupMenu(), nullptr) << "a destroyed menu is not used";
    tray->ShowMenu();
    tray->SetPopupMenu(nullptr);
    tray->ShowMenu();
}

TEST_F(TrayCompTest, RestoreByMouseWhileMinimizedRunsTwice) {
    auto tray = makeTray(); // RestoreOn stays at the left double click
    tray->SetVisible(true);
    int restores = 0;
    tray->SetOnRestore([&](QObject*) { ++restores; });
    shell.minimized = true;
    tray->IconData().hWnd->send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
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
    if (GetParam().visible)
        tray->SetVisible(true);
    tray->SetHide(GetParam().hide);
    int minimized = 0;
    int restored = 0;
    tray->SetOnMinimize([&](QObject*) { ++minimized; });
    tray->SetOnRestore([&](QObject*) { ++restored; });

    shell.minimize(); // the user minimizes a window: the application's notification runs
    shell.restore();
    if (GetParam().taskbarTouched) {
        EXPECT_THAT(shell.log, ElementsAre("minimize", "taskbar hide", "restore", "taskbar restore",
                                           "taskbar foreground"));
    } else {
        EXPECT_THAT(shell.log, ElementsAre("minimize", "restore"));
    }
    EXPECT_EQ(minimized, 1);
    EXPECT_EQ(restored, 1);
}

INSTANTIATE_TEST_SUITE_P(Taskbar, MinimizeTest,
                         ::testing::Values(HideCase{true, true, true}, HideCase{true, false, false},
                                           HideCase{false, true, false},
                                           HideCase{false, false, false}));

TEST_F(TrayCompTest, TaskbarStaysHiddenAfterLogOffRemovedTheIcon) {
    auto tray = makeLoadedTray(&pictures);
    tray->IconData().hWnd->send(WM_ENDSESSION, 1);
    shell.minimize();
    EXPECT_THAT(shell.log, ElementsAre("minimize", "taskbar hide"));
}

TEST_F(TrayCompTest, NotificationsLeadToTheComponentMadeOrShownLast) {
    auto first = makeTray();
    auto second = makeTray();
    int firstMinimized = 0;
    int secondMinimized = 0;
    first->SetOnMinimize([&](QObject*) { ++firstMinimized; });
    second->SetOnMinimize([&](QObject*) { ++secondMinimized; });
    shell.minimize();
    shell.restore();
    EXPECT_EQ(secondMinimized, 1);
    first->SetVisible(true);
    shell.minimize();
    EXPECT_EQ(firstMinimized, 1);
    EXPECT_EQ(secondMinimized, 1);
}

TEST_F(TrayCompTest, DestroyedComponentRemovesItsIconAndHearsNothingMore) {
    auto tray = makeLoadedTray(&pictures);
    bool raised = false;
    tray->SetOnLButtonDown([&](QObject*) { raised = true; });
    tray->SetOnMinimize([&](QObject*) { raised = true; });
    service.mouse(WM_LBUTTONDOWN); // still queued when the component goes
    tray.reset();
    EXPECT_EQ(service.calls.back().op, Op::Remove);
    EXPECT_FALSE(service.shown());
    deliverPosted();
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
        void Restore() override { ++restores; }
        int updates = 0;
        int restores = 0;
    };
    Counting tray(nullptr, shell, service);
    tray.SetVisible(true);
    tray.SetHint(QStringLiteral("Quillet"));
    tray.SetIcons(&pictures);
    tray.Loaded();
    tray.SetIconIndex(1);
    tray.OnAnimation(nullptr);
    EXPECT_EQ(tray.updates, 5) << "hint, loaded, index, and the tick's index and extra update";
    tray.IconData().hWnd->send(TrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
    shell.minimized = true;
    shell.restore();
    EXPECT_EQ(tray.restores, 2);
}

} // namespace
