// A small program that puts one tray icon on the desktop with the real notification area, set up
// as the main window sets up its own, and prints every event it gets, one per line. The system
// tests drive it with a real tray and a simulated mouse.
//
//   quillet_tray_host [--menus] [--patience MS]
//
// --menus       a left or right press pops up a small menu, as the main window's does
// --patience    how long the add waits for a tray to appear (default: the service's)
// Lines on standard input: "online", "offline", "hint TEXT", "quit".

#include "tray/DesktopNotifyIconService.h"
#include "tray/ImageList.h"
#include "tray/Pictures.h"
#include "tray/Traycomp.h"
#include "tray/XEmbedTrayService.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QSocketNotifier>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <string>
#include <unistd.h>

using namespace quillet;

namespace {

int signalPipe[2] = {-1, -1};

// A signal handler may call little more than write, so it only leaves a byte for the event loop to
// find. If the non-blocking pipe is full the byte is lost without harm, as those already there
// wake the loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(signalPipe[1], &byte, 1);
}

void say(const std::string& line) {
    std::cout << line << std::endl;
}

// Serves as the Qt application and as the shell the tray component talks to. It has no main
// window, so minimizing is just a flag with its handlers, and the taskbar calls do nothing.
class HostApplication final : public QApplication, public ApplicationShell {
public:
    HostApplication(int& argc, char** argv) : QApplication(argc, argv) {
        setQuitOnLastWindowClosed(false);
    }

    IconPictureRef applicationIcon() const override {
        return iconPicture(quillet::applicationIcon());
    }
    void minimize() override {
        if (minimized_)
            return;
        // Set before the handler runs, so a nested minimize returns at once and the handler is
        // called once per change.
        minimized_ = true;
        if (onMinimize_)
            onMinimize_(this);
    }
    void restore() override {
        if (!minimized_)
            return;
        minimized_ = false;
        if (onRestore_)
            onRestore_(this);
    }
    void setOnMinimize(TNotifyEvent handler) override { onMinimize_ = std::move(handler); }
    void setOnRestore(TNotifyEvent handler) override { onRestore_ = std::move(handler); }
    void showTaskbarWindow(ShowCommand) override {}
    void setForegroundTaskbarWindow() override {}
    void terminate() override {
        say("terminate");
        // The loop may not run yet: the request waits for it.
        QMetaObject::invokeMethod(this, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    void showException(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            say(std::string("error ") + e.what());
        }
    }
    void showMessageBox(std::string_view text, std::string_view caption) override {
        say("box " + std::string(caption) + ": " + std::string(text));
    }

private:
    bool minimized_ = false;
    TNotifyEvent onMinimize_;
    TNotifyEvent onRestore_;
};

} // namespace

int main(int argc, char** argv) {
    HostApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool menus = arguments.contains(QStringLiteral("--menus"));
    std::unique_ptr<NotifyIconService> service;
    // The patience applies only on xcb and with a value after the option: "--patience 500" gives
    // 500 ms, while a bare "--patience" at the end falls through to the desktop's own choice of
    // service.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--patience"));
        at >= 0 && at + 1 < arguments.size() && QGuiApplication::platformName() == "xcb")
        service = std::make_unique<XEmbedTrayService>(
            std::chrono::milliseconds(arguments[at + 1].toInt()));
    else
        service = makeDesktopNotifyIconService();

    QObject owner;
    TImageList ImageList(&owner);
    // The order fixes the indices that the input commands use: 0 is offline, 1 is online.
    ImageList.add(trayIcon(TrayPicture::offline));
    ImageList.add(trayIcon(TrayPicture::online));
    QMenu left;
    left.addAction(QStringLiteral("Send Message"));
    left.addSeparator();
    left.addAction(QStringLiteral("Dial"));
    QMenu right;
    right.addAction(QStringLiteral("About"));
    right.addAction(QStringLiteral("Exit"));
    auto popUp = [](QMenu& menu, const char* name) {
        say(std::string("menu ") + name + " open");
        // exec runs its own event loop until the menu closes, so other events may print between
        // the open and closed lines.
        menu.exec(QCursor::pos());
        say(std::string("menu ") + name + " closed");
    };

    auto* Tray = new QtTrayComp(&owner, application, *service);
    Tray->SetVisible(true);
    Tray->SetHint("Quillet");
    Tray->SetHide(true);
    Tray->SetRestoreOn(arNone);
    Tray->SetPopupMenuOn(arNone);
    Tray->SetIcons(&ImageList);
    auto report = [&](const char* event, QMenu* menu) {
        // event and menu are copied because they are parameters of report and end when it returns;
        // the rest are locals of main, which outlive the handlers.
        return [&, event, menu](void*) {
            say(event);
            if (menus && menu)
                popUp(*menu, menu == &left ? "left" : "right");
        };
    };
    Tray->SetOnLButtonDown(report("LButtonDown", &left));
    Tray->SetOnLButtonUp(report("LButtonUp", nullptr));
    Tray->SetOnLButtonDblClick(report("LButtonDblClick", nullptr));
    Tray->SetOnRButtonDown(report("RButtonDown", &right));
    Tray->SetOnRButtonUp(report("RButtonUp", nullptr));
    Tray->SetOnRButtonDblClick([&](void*) {
        say("RButtonDblClick");
        application.quit();
    });
    Tray->Loaded();
    say("ready " + QGuiApplication::platformName().toStdString());

    // SIGTERM and SIGHUP: the desktop is logging off.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return 1;
    QSocketNotifier ending(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&ending, &QSocketNotifier::activated, &application, [&] {
        char drained[16];
        // Empties the pipe, or the notifier would fire again. The loop ends because the pipe does
        // not block; several signals may thus be handled in one pass.
        while (::read(signalPipe[0], drained, sizeof drained) > 0) {
        }
        UtilityWindow::sendToAll(WM_QUERYENDSESSION);
        UtilityWindow::sendToAll(WM_ENDSESSION, 1);
        say("ended");
        application.quit();
    });
    // Installed only now that the pipe exists, so onSignal cannot write to descriptor -1.
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            // At the end of input the descriptor stays readable and would fire without pause, so
            // the notifier is switched off. The program then runs on; of the input lines, only
            // quit ends it.
            input.setEnabled(false);
            if (line == "quit")
                application.quit();
            return;
        }
        // "hint New mail" drops its first 5 characters and sets "New mail". A line that matches
        // nothing still gets its done answer, so a driver can wait for one after each line but
        // quit.
        if (line == "online")
            Tray->SetIconIndex(1);
        else if (line == "offline")
            Tray->SetIconIndex(0);
        else if (line.rfind("hint ", 0) == 0)
            Tray->SetHint(line.substr(5));
        say("done " + line);
    });

    const int code = QApplication::exec();
    // Deleted by hand, so that the component is gone before the exit line is printed.
    delete Tray;
    say("exit");
    return code;
}
