#include "app/Application.h"
#include "app/EndOfSession.h"
#include "app/SingleInstanceGuard.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Copies every box with Ctrl+C and closes it as soon as it is up, keeping what it said.
class BoxReader : public QObject {
public:
    BoxReader() {
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
                QApplication::sendEvent(box, &copy);
                shown.push_back({box->windowTitle(), box->text(), box->icon(),
                                 QApplication::clipboard()->text()});
                box->accept();
            }
        });
        poll_.start(5);
    }
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QString copied;
    };
    std::vector<Box> shown;

private:
    QTimer poll_;
};

int argc = 1;
char name[] = "quillet-app-test";
char* argv[] = {name, nullptr};

class FailingForm : public QWidget {
public:
    void FormCreate() { throw std::runtime_error("creation handler failed"); }
};

// A window whose creation handler runs what it is given.
class StartingForm : public QWidget {
public:
    explicit StartingForm(std::function<void()> creation) : creation_(std::move(creation)) {}
    void FormCreate() { creation_(); }

private:
    std::function<void()> creation_;
};

// A shown window that counts the close handlers run, as the Send/Receive window saves in its own.
class ClosingForm : public QWidget {
public:
    int closed = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closed;
        QWidget::closeEvent(event);
    }
};

// Runs the loop with a watchdog: a loop still running after a few seconds, or a box still open
// then, fails the run.
bool runEnds(TApplication& application) {
    bool cutShort = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &application, [&] {
        cutShort = true;
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
        application.exit(0);
    });
    watchdog.start(3000);
    application.run();
    return !cutShort;
}

} // namespace

// The ways an end can come while start-up is still going, each with the program's own parts:
// the signal handler, the error box, the tray's refusal through terminate().
TEST(EndDuringStartUp, SignalWhileAStartUpBoxIsOpenEndsTheProgram) {
    TApplication application(argc, argv);
    EndOfSession endOfSession(application);
    // Raises SIGTERM once the box of the first creation handler is up.
    QTimer signaller;
    QObject::connect(&signaller, &QTimer::timeout, &application, [&] {
        if (QApplication::activeModalWidget()) {
            signaller.stop();
            ::kill(::getpid(), SIGTERM);
        }
    });
    signaller.start(5);
    StartingForm* first = nullptr;
    StartingForm* second = nullptr;
    QTimer::singleShot(0, &application, [&] {
        application.createForm(first, [] { throw std::runtime_error("port taken"); });
        // A box asked for after the end does not wait for the user.
        application.createForm(second, [] { throw std::runtime_error("unknown gateway"); });
        application.exit(0);
    });
    // The start-up runs inside a loop here only so that the timers can reach it.
    ASSERT_TRUE(runEnds(application)) << "start-up hung on a box after the signal";
    EXPECT_TRUE(runEnds(application)) << "the main loop ran on after the signal";
    application.destroyForms();
}

TEST(EndDuringStartUp, TrayRefusedThenAnotherBoxStillEndsAtTheLoop) {
    TApplication application(argc, argv);
    BoxReader reader;
    StartingForm* first = nullptr;
    StartingForm* second = nullptr;
    application.createForm(first, [&] { application.terminate(); });
    application.createForm(second, [] { throw std::runtime_error("port taken"); });
    ASSERT_EQ(reader.shown.size(), 1u) << "the box after the refusal is shown as usual";
    EXPECT_TRUE(runEnds(application)) << "the main loop ran on after the refusal";
    application.destroyForms();
}

// A session manager's "die" reaches Qt as a quit sent to the application.
TEST(EndOfSessionThroughTheDesktop, SavesNothingAndEnds) {
    TApplication application(argc, argv);
    ClosingForm* form = nullptr;
    application.createForm(form);
    form->show();
    QTimer::singleShot(0, &application, [&] {
        QEvent quit(QEvent::Quit);
        QApplication::sendEvent(&application, &quit);
    });
    EXPECT_TRUE(runEnds(application));
    EXPECT_EQ(form->closed, 0) << "a close handler ran, and the window's would save";
    application.destroyForms();
}

// One test so that the one application object per process is made once.
TEST(ApplicationObject, ShowsErrorsFromHandlersAndCreationHandlersAndCarriesOn) {
    TApplication application(argc, argv);
    application.title = QStringLiteral("Quillet");
    BoxReader reader;

    FailingForm* form = nullptr;
    QTimer::singleShot(0, &application, [&] { application.createForm(form); });
    QTimer::singleShot(20, &application,
                       [] { throw std::runtime_error("Unable to insert a line"); });
    bool ranAfterwards = false;
    QTimer::singleShot(100, &application, [&] {
        ranAfterwards = true;
        application.terminate();
    });
    application.run();
    EXPECT_TRUE(ranAfterwards) << "the program carries on after the error box";
    EXPECT_NE(form, nullptr) << "the window exists although its creation handler failed";
    ASSERT_EQ(reader.shown.size(), 2u);
    EXPECT_EQ(reader.shown[0].text, QStringLiteral("creation handler failed."));
    EXPECT_EQ(reader.shown[1].title, QStringLiteral("Quillet"));
    EXPECT_EQ(reader.shown[1].text, QStringLiteral("Unable to insert a line."));
    EXPECT_EQ(reader.shown[1].icon, QMessageBox::Critical);
    EXPECT_EQ(reader.shown[1].copied, QStringLiteral("---------------------------\n"
                                                     "Quillet\n"
                                                     "---------------------------\n"
                                                     "Unable to insert a line.\n"
                                                     "---------------------------\n"
                                                     "OK   \n"
                                                     "---------------------------\n"));
    application.destroyForms();
    EXPECT_EQ(form, nullptr);
}

// The program's icon reaches the display only with the windows the user sees: a hidden window
// and the tray icon's own window carry none, and a box shown from a handler has it.
TEST(ApplicationObject, ShownWindowsCarryTheProgramsIconAndHiddenOnesNone) {
    TApplication application(argc, argv);
    QWidget hidden;
    hidden.winId();
    QWidget trayWindow(nullptr, Qt::Window | Qt::BypassWindowManagerHint);
    trayWindow.show();
    QWidget shown;
    shown.show();
    QMessageBox* box = nullptr;
    QTimer::singleShot(0, &application, [&] {
        box = new QMessageBox(QMessageBox::NoIcon, QStringLiteral("Quillet"), QString());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
        application.terminate();
    });
    application.run();
    for (QWidget* bare : {&hidden, &trayWindow})
        EXPECT_TRUE(bare->windowIcon().isNull()) << "an icon on a window not seen";
    ASSERT_NE(box, nullptr);
    for (QWidget* seen : {&shown, static_cast<QWidget*>(box)}) {
        ASSERT_TRUE(seen->testAttribute(Qt::WA_SetWindowIcon));
        EXPECT_EQ(seen->windowIcon().availableSizes(), application.icon().availableSizes());
    }
    EXPECT_FALSE(application.icon().pixmap(32).isNull());
    delete box;
}

TEST(SingleInstanceGuard, OneHolderAtATimeAndFreeAgainOnceItEnds) {
    const std::string name = "QuilletTest-" + std::to_string(::getpid());
    {
        SingleInstanceGuard first;
        ASSERT_TRUE(first.acquire(name));
        SingleInstanceGuard second;
        EXPECT_FALSE(second.acquire(name));
    }
    SingleInstanceGuard later;
    EXPECT_TRUE(later.acquire(name));
}

// Another program may hold the name with a socket of any type.
TEST(SingleInstanceGuard, AHolderOfAnySocketTypeRefuses) {
    const std::string name = "QuilletTest-types-" + std::to_string(::getpid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    for (const int type : {SOCK_DGRAM, SOCK_STREAM, SOCK_SEQPACKET}) {
        quillet::SocketHandle holder(::socket(AF_UNIX, type, 0));
        ASSERT_EQ(::bind(holder.get(), reinterpret_cast<sockaddr*>(&address), length), 0);
        SingleInstanceGuard guard;
        EXPECT_FALSE(guard.acquire(name)) << "held with socket type " << type;
    }
    SingleInstanceGuard free;
    EXPECT_TRUE(free.acquire(name)) << "a refused start leaves nothing held";
}
