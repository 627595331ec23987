/*
 * Drives QtTrayComp against a fake notify-icon service and a fake application shell, and reads
 * back the records the component sent instead of looking at a desktop. The fixture holds the
 * shell, the service and three pictures, and each test makes its own component from them. Mouse
 * callbacks and timer ticks arrive through the event loop, so a test must call deliverPosted
 * before it looks for their effect.
 */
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

// The tray icon on the desktop's side: the service's records, the hidden window, the timer and the
// menu. The component's rules are tested in core.

using namespace quillet;
using Op = FakeNotifyIconService::Op;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Separately made pixmaps have different cache keys, which lets the tests tell one picture from
// another by number.
QPixmap picture(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

class QtTrayCompTest : public ::testing::Test {
protected:
    QtTrayCompTest() {
        for (auto colour : {Qt::red, Qt::green, Qt::yellow})
            pictures.add(picture(colour));
    }

    std::unique_ptr<QtTrayComp> makeTray(bool designing = false) {
        return std::make_unique<QtTrayComp>(nullptr, shell, service, designing);
    }

    // The main window's stored settings, in the order they reach its tray icon.
    std::unique_ptr<QtTrayComp> makeLoadedTray() {
        auto tray = makeTray();
        tray->SetVisible(true);
        tray->SetHint("Quillet");
        tray->SetRestoreOn(arNone);
        tray->SetPopupMenuOn(arNone);
        tray->SetIcons(&pictures);
        tray->Loaded();
        return tray;
    }

    qint64 key(int index) const { return pictures.getIcon(index).cacheKey(); }

    static void deliverPosted() { QCoreApplication::processEvents(); }

    FakeApplicationShell shell;
    FakeNotifyIconService service;
    TImageList pictures;
};

TEST_F(QtTrayCompTest, TheServiceGetsTheWindowThePicturesAndTheTip) {
    auto tray = makeLoadedTray();
    ASSERT_EQ(service.calls.size(), 4u);
    const auto& first = service.calls[0].data;
    EXPECT_NE(first.hWnd, nullptr);
    EXPECT_EQ(first.hWnd, tray->desktopRecord().hWnd);
    // The identifier is the address of the TTrayComp part, which can differ from that of the whole
    // object, so the cast to the base must come first.
    EXPECT_EQ(first.uID, reinterpret_cast<std::uintptr_t>(static_cast<TTrayComp*>(tray.get())));
    EXPECT_EQ(first.uCallbackMessage, TrayCallbackMessage);
    EXPECT_EQ(first.cbSize, 88u);
    EXPECT_EQ(service.calls[1].op, Op::Add);
    EXPECT_EQ(service.calls[1].picture, shell.iconKey());
    EXPECT_EQ(service.shownTip(), "Quillet");
    EXPECT_EQ(service.shownPicture(), key(0));
    tray->SetIconIndex(1);
    EXPECT_EQ(service.shownPicture(), key(1));
    // The list holds indices 0 to 2. Index 5 must clear the picture in the latest record, not
    // leave key(1) there.
    tray->SetIconIndex(5);
    EXPECT_EQ(service.calls.back().picture, 0) << "no picture for an index outside the list";
}

TEST_F(QtTrayCompTest, DesigningMakesNoWindowAndSendsNothing) {
    auto tray = makeTray(true);
    tray->SetVisible(true);
    EXPECT_EQ(tray->window(), nullptr);
    // Destroyed before the check, so that a removal sent by the destructor would be counted as
    // well.
    tray.reset();
    EXPECT_THAT(service.calls, IsEmpty());
}

TEST_F(QtTrayCompTest, CallbacksComeThroughTheEventLoop) {
    auto tray = makeLoadedTray();
    std::vector<std::string> raised;
    tray->SetOnLButtonDown([&](void* sender) {
        EXPECT_EQ(sender, static_cast<TTrayComp*>(tray.get()));
        raised.push_back("LButtonDown");
    });
    service.mouse(WM_LBUTTONDOWN);
    EXPECT_THAT(raised, IsEmpty()) << "not inside the desktop's own event";
    deliverPosted();
    EXPECT_THAT(raised, ElementsAre("LButtonDown"));
}

TEST_F(QtTrayCompTest, DestroyedComponentRemovesItsIconAndHearsNoQueuedCallback) {
    auto tray = makeLoadedTray();
    bool raised = false;
    tray->SetOnLButtonDown([&](void*) { raised = true; });
    service.mouse(WM_LBUTTONDOWN); // still queued when the component goes
    tray.reset();
    EXPECT_EQ(service.calls.back().op, Op::Remove);
    EXPECT_FALSE(service.shown());
    // Runs the loop once more with the component gone: a queued callback that still reached it
    // would set raised.
    deliverPosted();
    EXPECT_FALSE(raised);
}

TEST_F(QtTrayCompTest, EveryUtilityWindowIsAskedAtLogOff) {
    auto first = makeLoadedTray();
    auto second = makeTray();
    second->SetVisible(true);
    EXPECT_TRUE(UtilityWindow::sendToAll(WM_QUERYENDSESSION));
    // One window answering 0 is enough to make the whole round return false, though the others
    // agree.
    UtilityWindow refusing([](TMessage& message) { message.Result = 0; });
    EXPECT_FALSE(UtilityWindow::sendToAll(WM_QUERYENDSESSION));
    UtilityWindow::sendToAll(WM_ENDSESSION, 1);
    EXPECT_FALSE(service.shown());
}

TEST_F(QtTrayCompTest, TimerTicksStepThroughThePictures) {
    auto tray = makeLoadedTray();
    // An interval of 0 is due at the next pass of the event loop, so one deliverPosted moves the
    // index from 0 to 1.
    tray->SetInterval(0);
    tray->SetAnimate(true);
    deliverPosted();
    EXPECT_EQ(tray->IconIndex(), 1);
    EXPECT_EQ(service.shownPicture(), key(1));
    tray->SetAnimate(false);
    deliverPosted();
    EXPECT_EQ(tray->IconIndex(), 1);
}

TEST_F(QtTrayCompTest, MenuPopsUpAtTheCursor) {
    auto tray = makeTray();
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    QPoint shownAt;
    // ShowMenu waits in the menu's own loop, so the menu must be closed from inside it.
    // aboutToShow comes before the menu has its place; the zero timer runs once that loop turns,
    // when pos() can be read.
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

TEST_F(QtTrayCompTest, ShowMenuWithoutMenuDoesNothing) {
    auto tray = makeTray();
    auto menu = std::make_unique<QMenu>();
    tray->SetPopupMenu(menu.get());
    menu.reset();
    EXPECT_EQ(tray->PopupMenu(), nullptr) << "a destroyed menu is not used";
    tray->ShowMenu();
    tray->SetPopupMenu(nullptr);
    tray->ShowMenu();
}

} // namespace
