#include "FormsFixture.h"

#include "forms/About.h"
#include "forms/LogView.h"
#include "forms/Main.h"
#include "forms/Send.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "core/gateway/GatewayLink.h"
#include "core/net/NetError.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The log's text as the window shows it: none while its controls are not built.
QString shownLog(const QObject* window) {
    const auto* log = window->findChild<LogView*>(QStringLiteral("Rx"));
    return log ? log->text() : QString();
}

QStringList dropDownItems(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// The three windows built as start-up builds them, on a settings file of the test's own and a
// free port, so tests may run side by side.
class Windows : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        port = freeUdpPort();
        settingsFile = folder.filePath(QStringLiteral("quillet.ini")).toStdString();
        app = std::make_unique<RecordingApplication>(settingsFile);
    }

    void start(const std::string& extraSettings = {}) {
        std::ofstream(settingsFile, std::ios::binary) << "[MsgBox]\r\nPort=" << port << "\r\n"
                                                      << extraSettings;
        Form1 = new TForm1(*app);
        Form1->FormCreate();
        AbtForm = new TAbtForm;
        SndForm =
            new TSndForm(sendWindowLinks(*app, Form1->Link, [] { return Form1->receiveFlag(); }));
        SndForm->FormCreate();
    }

    // As `start`, with the Send/Receive window's controls built, so that a test can type into
    // them while the window stays hidden.
    void startWithControls(const std::string& extraSettings = {}) {
        start(extraSettings);
        SndForm->buildControls();
    }

    void TearDown() override {
        delete std::exchange(SndForm, nullptr);
        delete std::exchange(AbtForm, nullptr);
        delete std::exchange(Form1, nullptr);
        QCoreApplication::processEvents(); // jobs queued for the windows now find them gone
    }

    bool logHolds(const QString& line) {
        return waitUntil([&] { return shownLog(SndForm).contains(line); });
    }

    QTemporaryDir folder;
    int port = 0;
    std::string settingsFile;
    std::unique_ptr<RecordingApplication> app;
};

} // namespace

TEST_F(Windows, EnterInTheMessageBoxSendsAndEnterInTheHostBoxDoesNot) {
    startWithControls();
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("127.0.0.1"));
    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("first"));
    QTest::keyClick(control<QComboBox>(SndForm, "ToHost")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->currentText(), QStringLiteral("first"));

    QTest::keyClick(control<QComboBox>(SndForm, "Msg")->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->currentText(), QString());
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->count(), 0) << "the message list is not touched";
    ASSERT_TRUE(logHolds(QStringLiteral("127.0.0.1: first")));
    EXPECT_EQ(control<LogView>(SndForm, "Rx")->position().lineCount(), 1u)
        << "Enter in the host box sent something";
    EXPECT_EQ(control<QStatusBar>(SndForm, "StatusBar")->currentMessage(),
              QStringLiteral("Message Received from 127.0.0.1"));
    EXPECT_TRUE(SndForm->isVisible()) << "a message brings the window up while Receive is on";
}

TEST_F(Windows, FailedSendKeepsTheTextAndTheStatus) {
    startWithControls();
    control<QComboBox>(SndForm, "ToHost")
        ->setEditText(QStringLiteral("no such host")); // refused without a lookup
    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("kept"));
    EXPECT_THROW(SndForm->Presenter.SndBtnClick(), std::exception);
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->currentText(), QStringLiteral("kept"));
    EXPECT_EQ(control<QStatusBar>(SndForm, "StatusBar")->currentMessage(), QString());
}

TEST_F(Windows, WithReceiveOffAMessageIsAnsweredAndTheWindowStaysHidden) {
    start();
    control<QAction>(Form1, "Receive")->trigger();
    ASSERT_FALSE(Form1->receiveFlag());
    SndForm->SendText("hello", "127.0.0.1");
    // Our own copy answers itself; the answer is a system message, which always shows.
    ASSERT_TRUE(logHolds(QStringLiteral("127.0.0.1: System Message >> Receive turned off")));
    EXPECT_TRUE(
        control<LogView>(SndForm, "Rx")->text().startsWith(QStringLiteral("127.0.0.1: hello\n")));
    EXPECT_TRUE(SndForm->isVisible());
}

QStringList captions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions.append(item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

QAction* itemOf(const QMenu* menu, const QString& caption) {
    for (QAction* item : menu->actions())
        if (item->text() == caption)
            return item;
    return nullptr;
}

TEST_F(Windows, DesktopThatDrawsTheMenuGetsEveryCommandKeptUpToDate) {
    app->notifyIcons.drawsMenus = true;
    start();
    ASSERT_TRUE(Form1->desktopDrawsMenu());
    QMenu* menu = app->notifyIcons.menu;
    ASSERT_EQ(menu, Form1->desktopMenu());
    EXPECT_EQ(captions(menu), QStringList({"Send Message", "-", "Dial", "Status", "-", "About",
                                           "Help", "Gateway", "Receive", "Exit"}));
    EXPECT_FALSE(itemOf(menu, QStringLiteral("Dial"))->icon().isNull());

    // The gateway's replies and the user's own commands move the item at once, and the desktop's
    // request to show the menu brings it up to date.
    Form1->Link.SetGatewayHost("127.0.0.1");
    Form1->Link.ApplyStateReply("127.0.0.1", '1');
    ASSERT_NE(itemOf(menu, QStringLiteral("Hang up")), nullptr);
    itemOf(menu, QStringLiteral("Hang up"))->trigger();
    EXPECT_EQ(Form1->Link.GatewayState(), 2);
    ASSERT_NE(itemOf(menu, QStringLiteral("Working")), nullptr);
    EXPECT_TRUE(itemOf(menu, QStringLiteral("Working"))->icon().isNull());
    Form1->Link.ApplyStateReply("127.0.0.1", '0');
    emit menu->aboutToShow();
    itemOf(menu, QStringLiteral("Dial"))->trigger();
    EXPECT_EQ(Form1->Link.GatewayState(), 3);

    // The check and the commands are the tray menus' own.
    itemOf(menu, QStringLiteral("Receive"))->trigger();
    EXPECT_FALSE(Form1->receiveFlag());
    itemOf(menu, QStringLiteral("Send Message"))->trigger();
    EXPECT_TRUE(waitUntil([] { return SndForm->isVisible(); }));
    itemOf(menu, QStringLiteral("Exit"))->trigger();
    EXPECT_EQ(app->terminateRequests, 1);
}

TEST_F(Windows, DesktopMenuCommandThatFailsRaisesAsTheTrayMenusDo) {
    app->notifyIcons.drawsMenus = true;
    start();
    Form1->Link.SetGatewayHost("no such host"); // refused without a lookup
    // The signal itself, as the desktop's menu sends it: QAction::trigger() would leave a guard
    // of its own behind when the handler throws through it.
    EXPECT_THROW(emit itemOf(app->notifyIcons.menu, QStringLiteral("Dial"))->triggered(),
                 std::exception);
    EXPECT_THROW(emit itemOf(app->notifyIcons.menu, QStringLiteral("Status"))->triggered(),
                 std::exception);
}

TEST_F(Windows, TrayThatTakesNoMenuLeavesTheMenusToTheProgram) {
    start();
    EXPECT_FALSE(Form1->desktopDrawsMenu());
    EXPECT_EQ(app->notifyIcons.menu, nullptr);
}

TEST_F(Windows, StartWithoutSettingsUsesTheDefaults) {
    start();
    EXPECT_EQ(SndForm->frameGeometry(), QRect(100, 100, 400, 300));
    EXPECT_EQ(Form1->Link.GatewayHost(), "");
    EXPECT_FALSE(SndForm->isVisible());
    EXPECT_TRUE(SndForm->listening());
}

TEST_F(Windows, SettingsAreLoadedAndTheMenuMirrorsTheSortFlags) {
    startWithControls(
        "Top=-20\r\nLeft=3000\r\nHeight=250\r\nWidth=700\r\nHSort=2\r\n"
        "[Hosts]\r\n0=zeta\r\nb=Alpha\r\n7=mid\r\n[Messages]\r\n0=second\r\n1=first\r\n"
        "[DUN]\r\nGateway=127.0.0.9 \r\n");
    EXPECT_EQ(SndForm->frameGeometry(), QRect(3000, -20, 700, 250));
    EXPECT_EQ(
        dropDownItems(control<QComboBox>(SndForm, "ToHost")),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("mid"), QStringLiteral("zeta")}));
    EXPECT_EQ(dropDownItems(control<QComboBox>(SndForm, "Msg")),
              (QStringList{QStringLiteral("second"), QStringLiteral("first")}));
    EXPECT_EQ(Form1->Link.GatewayHost(), "127.0.0.9");

    EXPECT_FALSE(control<QAction>(SndForm, "SortHosts1")->isChecked())
        << "the marks follow at the first opening";
    SndForm->Presenter.EditPopup1Popup();
    EXPECT_TRUE(control<QAction>(SndForm, "SortHosts1")->isChecked());
    EXPECT_FALSE(control<QAction>(SndForm, "SortMessages1")->isChecked());
    control<QAction>(SndForm, "SortHosts1")->trigger();
    SndForm->Presenter.EditPopup1Popup();
    EXPECT_FALSE(control<QAction>(SndForm, "SortHosts1")->isChecked());
}

// Building the Send/Receive window's controls would only hold up a start in the tray: it has none
// until it first shows. Meanwhile it answers its rules from what it was given, it saves its place
// as loaded, and once shown its controls hold all of that.
TEST_F(Windows, SendWindowBuildsItsControlsWhenFirstShownWithWhatItWasGivenMeanwhile) {
    start("Top=30\r\nLeft=20\r\nHeight=250\r\nWidth=500\r\nHSort=1\r\n"
          "[Hosts]\r\n0=zeta\r\n1=Alpha\r\n[Messages]\r\n0=hi\r\n");
    EXPECT_TRUE(SndForm->findChildren<QWidget*>().isEmpty());
    quillet::SendPresenter& rules = SndForm->Presenter;
    const auto shown = [&rules](std::size_t lines) {
        return waitUntil(
            [&] { return rules.log().shownLines() == lines && rules.log().waitingLines() == 0; });
    };
    rules.addLogLine("10.1.2.3: cleared");
    ASSERT_TRUE(shown(1));
    rules.Clearreceived1Click();
    rules.addLogLine("10.1.2.3: one");
    rules.addLogLine("10.1.2.4: two");
    rules.setStatusText("Message Received from 10.1.2.4");
    rules.setHostText("10.1.2.4");
    rules.setMessageText("typed");
    rules.AddMessage1Click();
    rules.EditPopup1Popup();
    ASSERT_TRUE(shown(2));
    EXPECT_EQ(rules.hostText(), "10.1.2.4");
    EXPECT_EQ(rules.messageText(), "typed");
    SndForm->close();
    EXPECT_NE(readFile(settingsFile).find("Top=30\r\nLeft=20\r\nHeight=250\r\nWidth=500\r\n"),
              std::string::npos);
    EXPECT_TRUE(SndForm->findChildren<QWidget*>().isEmpty())
        << "nothing of it is built while hidden";

    SndForm->show();
    const auto* host = control<QComboBox>(SndForm, "ToHost");
    const auto* message = control<QComboBox>(SndForm, "Msg");
    EXPECT_EQ(host->currentText(), QStringLiteral("10.1.2.4"));
    EXPECT_EQ(dropDownItems(host), (QStringList{QStringLiteral("Alpha"), QStringLiteral("zeta")}));
    EXPECT_EQ(message->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(dropDownItems(message), (QStringList{QStringLiteral("hi"), QStringLiteral("typed")}));
    EXPECT_EQ(control<QStatusBar>(SndForm, "StatusBar")->currentMessage(),
              QStringLiteral("Message Received from 10.1.2.4"));
    EXPECT_TRUE(control<QAction>(SndForm, "SortHosts1")->isChecked());
    EXPECT_FALSE(control<QAction>(SndForm, "SortMessages1")->isChecked());
    EXPECT_EQ(shownLog(SndForm), QStringLiteral("10.1.2.3: one\n10.1.2.4: two"));
    EXPECT_EQ(control<LogView>(SndForm, "Rx")->position().lineCount(), 2u);

    // From now on the controls themselves follow, and showing again builds nothing anew.
    const auto controls = SndForm->findChildren<QWidget*>();
    rules.addLogLine("10.1.2.4: three");
    EXPECT_TRUE(
        waitUntil([] { return shownLog(SndForm).endsWith(QStringLiteral("\n10.1.2.4: three")); }));
    SndForm->hide();
    SndForm->show();
    EXPECT_EQ(SndForm->findChildren<QWidget*>(), controls);
}

TEST_F(Windows, EditMenuChangesTheListsButNeverTheBoxesText) {
    startWithControls();
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("alpha"));
    control<QAction>(SndForm, "AddHost1")->trigger();
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("ALPHA"));
    control<QAction>(SndForm, "AddHost1")->trigger();
    EXPECT_EQ(dropDownItems(control<QComboBox>(SndForm, "ToHost")),
              QStringList{QStringLiteral("alpha")});
    EXPECT_EQ(control<QComboBox>(SndForm, "ToHost")->currentText(), QStringLiteral("ALPHA"));
    control<QAction>(SndForm, "RemoveHost1")->trigger();
    EXPECT_EQ(control<QComboBox>(SndForm, "ToHost")->count(), 0);
    EXPECT_EQ(control<QComboBox>(SndForm, "ToHost")->currentText(), QStringLiteral("ALPHA"));

    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("see you"));
    control<QAction>(SndForm, "AddMessage1")->trigger();
    EXPECT_EQ(dropDownItems(control<QComboBox>(SndForm, "Msg")),
              QStringList{QStringLiteral("see you")});
    control<QAction>(SndForm, "RemoveMessage1")->trigger();
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->count(), 0);
}

TEST_F(Windows, ClearReceivedEmptiesOnlyTheLog) {
    start();
    SndForm->SendText("to clear", "127.0.0.1");
    ASSERT_TRUE(logHolds(QStringLiteral("to clear")));
    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("typed"));
    control<QAction>(SndForm, "Clearreceived1")->trigger();
    EXPECT_TRUE(control<LogView>(SndForm, "Rx")->text().isEmpty());
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->currentText(), QStringLiteral("typed"));
    EXPECT_EQ(control<QComboBox>(SndForm, "ToHost")->currentText(), QStringLiteral("127.0.0.1"));
}

// The window reads the desktop's language when it is built: here Russian, so a text that is no
// UTF-8 is read as Windows-1251. Typed text leaves as UTF-8, the locale's encoding, unchanged.
TEST_F(Windows, ReceivedTextsShowAsTheirSendersWroteThemAndTypedTextLeavesAsUtf8) {
    const QByteArray savedLanguage = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ru_RU.UTF-8");
    start();
    if (savedLanguage.isNull())
        qunsetenv("LC_ALL");
    else
        qputenv("LC_ALL", savedLanguage);
    SndForm->buildControls();

    SndForm->SendText("\xCF\xF0\xE8\xE2\xE5\xF2 1251", "127.0.0.1");
    SndForm->SendText("Gr\xC3\xBC\xC3\x9F"
                      "e UTF-8",
                      "127.0.0.1");
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("127.0.0.1"));
    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("Café, Привет typed"));
    SndForm->Presenter.SndBtnClick();
    ASSERT_TRUE(logHolds(QStringLiteral("typed")));
    EXPECT_EQ(control<LogView>(SndForm, "Rx")->text(),
              QStringLiteral("127.0.0.1: Привет 1251\n"
                             "127.0.0.1: Grüße UTF-8\n"
                             "127.0.0.1: Café, Привет typed"));
}

TEST_F(Windows, ClosingTheWindowSavesItsSettingsAndHidesIt) {
    start("[DUN]\r\nGateway=LocalHost\r\n");
    SndForm->showAndBringToFront();
    ASSERT_TRUE(waitUntil([] { return SndForm->isVisible(); }));
    SndForm->move(40, 50); // a window's position is that of its frame
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("b=c"));
    control<QAction>(SndForm, "AddHost1")->trigger();
    control<QAction>(SndForm, "SortMessages1")->trigger();
    SndForm->close();
    EXPECT_FALSE(SndForm->isVisible());
    const std::string saved = readFile(settingsFile);
    // Port stood in the file already and keeps its line; the other keys are appended in order.
    const std::string msgBox = "[MsgBox]\r\nPort=" + std::to_string(port) +
                               "\r\nTop=50\r\nLeft=40\r\nHeight=300\r\nWidth=400\r\n"
                               "HSort=0\r\nMSort=1\r\n";
    EXPECT_EQ(saved.rfind(msgBox, 0), 0u) << saved;
    EXPECT_NE(saved.find("[Hosts]\r\n0=b=c\r\n"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("[Messages]"), std::string::npos) << "an empty list has no section";
    EXPECT_NE(saved.find("Gateway=LocalHost"), std::string::npos) << saved;
}

TEST_F(Windows, FailedSaveKeepsTheWindowOpenAndTheProgramRunning) {
    start();
    SndForm->showAndBringToFront();
    ASSERT_TRUE(waitUntil([] { return SndForm->isVisible(); }));
    // A file that cannot be written, even by root: a folder stands where it goes.
    const QString path = QString::fromStdString(settingsFile);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));

    SndForm->close();
    EXPECT_TRUE(SndForm->isVisible());
    control<QAction>(Form1, "Exit1")->trigger();
    EXPECT_EQ(app->terminateRequests, 0);
    const std::string expected = "Unable to write to " + settingsFile + ".";
    EXPECT_EQ(app->errors, (std::vector<std::string>{expected, expected}));

    ASSERT_TRUE(QDir().rmdir(path));
    control<QAction>(Form1, "Exit1")->trigger();
    EXPECT_EQ(app->terminateRequests, 1);
}

TEST_F(Windows, ClosingTheServerDropsDatagramsNotYetHandled) {
    start();
    for (int i = 0; i < 20; ++i)
        SndForm->SendText("late " + std::to_string(i), "127.0.0.1");
    // Give the listener time to hand a batch over, but do not let the main thread run it.
    QThread::msleep(100);
    delete std::exchange(SndForm, nullptr);
    QCoreApplication::processEvents(); // the queued batch runs now and must touch nothing
    SUCCEED();
}

TEST_F(Windows, PortTakenAtStartIsOneErrorAndSendingStillWorks) {
    const int blocker = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::ofstream(settingsFile, std::ios::binary) << "[MsgBox]\r\nPort=" << port << "\r\n";
    Form1 = new TForm1(*app);
    Form1->FormCreate();
    AbtForm = new TAbtForm;
    SndForm = new TSndForm(sendWindowLinks(*app, Form1->Link, [] { return Form1->receiveFlag(); }));
    EXPECT_THROW(SndForm->FormCreate(), quillet::NetError);
    EXPECT_FALSE(SndForm->listening());
    EXPECT_NO_THROW(SndForm->SendText("still sends", "127.0.0.1"));
    char buffer[64] = {};
    EXPECT_EQ(::recv(blocker, buffer, sizeof buffer, MSG_DONTWAIT), 11);
    EXPECT_STREQ(buffer, "still sends");
    EXPECT_EQ(::recv(blocker, buffer, sizeof buffer, MSG_DONTWAIT), -1) << "no status request";
    ::close(blocker);
}

// What a screen reader is told of a control: its role, its name and its value.
struct Spoken {
    QAccessible::Role role;
    QString name;
    QString value;
    bool operator==(const Spoken&) const = default;
};

void PrintTo(const Spoken& spoken, std::ostream* out) {
    *out << "role " << spoken.role << " name \"" << spoken.name.toStdString() << "\" value \""
         << spoken.value.toStdString() << '"';
}

Spoken spoken(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    if (!face)
        return {QAccessible::NoRole, QStringLiteral("(nothing)"), {}};
    return {face->role(), face->text(QAccessible::Name), face->text(QAccessible::Value)};
}

TEST_F(Windows, ScreenReadersHearEachControlByWhatItIsAndHoldsTheTextAsItsValue) {
    startWithControls();
    Form1->Presenter.About1Click();
    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("127.0.0.1"));
    // An empty text: nothing leaves, so nothing comes back to change the status.
    SndForm->Presenter.SndBtnClick();
    ASSERT_TRUE(waitUntil(
        [] { return !control<QStatusBar>(SndForm, "StatusBar")->currentMessage().isEmpty(); }));
    const struct {
        QObject* window;
        const char* control;
        Spoken expected;
    } cases[] = {
        {SndForm, "ToHost", {QAccessible::ComboBox, "Enter IP or name", "127.0.0.1"}},
        {SndForm, "Msg", {QAccessible::ComboBox, "Enter Message", ""}},
        {SndForm, "Rx", {QAccessible::EditableText, "Received messages", ""}},
        {SndForm, "SndBtn", {QAccessible::Button, "Send", ""}},
        {SndForm, "StatusBar", {QAccessible::StatusBar, "Message Sent", ""}},
        {SndForm, "Bevel1", {QAccessible::Separator, "", ""}},
        {AbtForm, "Image1", {QAccessible::Graphic, "The maker's picture", ""}},
        {AbtForm, "Label2", {QAccessible::StaticText, "Quillet", ""}},
    };
    for (const auto& c : cases) {
        Spoken heard = spoken(control<QWidget>(c.window, c.control));
        if (c.expected.role != QAccessible::ComboBox)
            heard.value.clear(); // a log's or a label's value is no concern here
        EXPECT_EQ(heard, c.expected) << c.control;
    }
    for (const char* notice : {"Label1", "Label3"}) {
        const auto* label = control<QLabel>(AbtForm, notice);
        EXPECT_EQ(spoken(const_cast<QLabel*>(label)).name, label->text()) << notice;
    }
    EXPECT_EQ(spoken(SndForm), (Spoken{QAccessible::Window, "Send/Receive Messages", ""}));
    EXPECT_EQ(spoken(AbtForm), (Spoken{QAccessible::Window, "About", ""}));
    // The hints stay what the pointer shows.
    EXPECT_EQ(control<QWidget>(SndForm, "ToHost")->toolTip(), QStringLiteral("Enter IP or name"));
}

TEST_F(Windows, EveryMenuItemIsHeardByItsCaptionAndTheReceiveItemByItsCheck) {
    start();
    for (const char* name : {"PopupL", "PopupR"}) {
        auto* menu = control<QMenu>(Form1, name);
        // The left menu makes its gateway item as it opens.
        QMetaObject::invokeMethod(menu, &QMenu::aboutToShow);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
        ASSERT_NE(face, nullptr);
        QStringList heard;
        for (int i = 0; i < face->childCount(); ++i) {
            QAccessibleInterface* item = face->child(i);
            if (item->role() == QAccessible::Separator)
                continue;
            EXPECT_EQ(item->role(), QAccessible::MenuItem) << name << " item " << i;
            heard.append(item->text(QAccessible::Name));
            if (item->text(QAccessible::Name) == QStringLiteral("Receive")) {
                EXPECT_TRUE(item->state().checkable);
                EXPECT_TRUE(item->state().checked);
            }
        }
        EXPECT_EQ(heard, captions(menu).filter(QRegularExpression(QStringLiteral("^[^-]"))))
            << name;
        EXPECT_FALSE(heard.isEmpty());
    }
}

// The window's layout: Tab goes Send, host, message and round again, never into the log; Alt+H
// and Alt+M go to the host and message boxes; Alt+S presses Send; the list menu opens from the
// keyboard on the button as a right click opens it.
TEST_F(Windows, EveryCommandOfTheWindowIsReachableFromTheKeyboard) {
    start();
    SndForm->show();
    SndForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(SndForm));
    auto* button = control<QPushButton>(SndForm, "SndBtn");
    button->setFocus();
    QStringList visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(visited, QStringList({"ToHost", "Msg", "SndBtn", "ToHost"}));
    for (auto [key, box] : {std::pair{Qt::Key_M, "Msg"}, std::pair{Qt::Key_H, "ToHost"}}) {
        button->setFocus();
        QTest::keyClick(button, key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>(SndForm, box)) << box;
    }

    control<QComboBox>(SndForm, "ToHost")->setEditText(QStringLiteral("127.0.0.1"));
    control<QComboBox>(SndForm, "Msg")->setEditText(QStringLiteral("by keyboard"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
    // The button shows itself pressed for a moment, as after a click, before it sends.
    ASSERT_TRUE(logHolds(QStringLiteral("127.0.0.1: by keyboard")));
    EXPECT_EQ(control<QComboBox>(SndForm, "Msg")->currentText(), QString());
    ASSERT_TRUE(logHolds(QStringLiteral("127.0.0.1: by keyboard")));

    auto* menu = control<QMenu>(SndForm, "EditPopup1");
    const auto opensTheMenu = [&](const std::function<void()>& press) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            opened = QApplication::activePopupWidget() == menu;
            menu->close();
        });
        press();
        return opened;
    };
    button->setFocus();
    EXPECT_TRUE(opensTheMenu([&] { QTest::keyClick(button, Qt::Key_F10, Qt::ShiftModifier); }));
    // The menu key reaches the focused widget as a context menu request from the keyboard.
    EXPECT_TRUE(opensTheMenu([&] {
        const QPoint middle = button->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Keyboard, middle, button->mapToGlobal(middle));
        QApplication::sendEvent(button, &request);
    }));
}

namespace {

// Remembers the pictures the gateway link asks for.
class RecordingGatewayIcon final : public quillet::GatewayIcon {
public:
    void SetIconIndex(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

} // namespace

// The Send/Receive window needs no main window: the gateway link and the Receive flag come from
// whoever builds it.
TEST(SendWindowAlone, TakesItsGatewayLinkAndReceiveFlagFromItsCreator) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const int port = freeUdpPort();
    const std::string settingsFile = folder.filePath(QStringLiteral("quillet.ini")).toStdString();
    std::ofstream(settingsFile, std::ios::binary) << "[MsgBox]\r\nPort=" << port << "\r\n";
    RecordingApplication app(settingsFile);
    RecordingGatewayIcon icon;
    quillet::GatewayLink link(icon);
    link.SetGatewayHost("127.0.0.1");
    bool receive = false;
    {
        TSndForm window(sendWindowLinks(app, link, [&receive] { return receive; }));
        window.FormCreate(); // its status request goes to the gateway, which is this window
        ASSERT_TRUE(window.listening());
        window.SendText("!1", "127.0.0.1");
        ASSERT_TRUE(waitUntil([&] { return !icon.indexes.empty(); }));
        EXPECT_EQ(link.GatewayState(), quillet::gateway_state::online);
        EXPECT_EQ(icon.indexes, std::vector<int>{quillet::GatewayIcon::onlinePicture});

        window.SendText("hello", "127.0.0.1");
        ASSERT_TRUE(waitUntil(
            [&] { return shownLog(&window).contains(QStringLiteral("Receive turned off")); }));
        const auto* log = control<LogView>(&window, "Rx");
        EXPECT_TRUE(log->text().startsWith(QStringLiteral("127.0.0.1: hello\n")));

        receive = true;
        window.hide();
        window.SendText("again", "127.0.0.1");
        ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
        EXPECT_TRUE(log->text().endsWith(QStringLiteral("127.0.0.1: again")));
        EXPECT_EQ(log->text().count(QStringLiteral("Receive turned off")), 1);
    }
    EXPECT_TRUE(app.errors.empty());
}
