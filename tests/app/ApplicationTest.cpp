#include "app/Application.h"
#include "app/SingleInstanceGuard.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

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

} // namespace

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
