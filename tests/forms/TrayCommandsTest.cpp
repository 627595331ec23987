/*
 * Drives the Set Gateway box and the opening of the help file against a real main window whose
 * application records errors instead of showing them. Each test gets a fresh window in the global
 * Form1 and a temporary folder for its settings. The box blocks its caller while it is open, so a
 * timer started beforehand plays the user from inside that call. The help test puts a shell script
 * on PATH as xdg-open, then reads back the arguments it was given and the errors that were
 * recorded.
 */
#include "FormsFixture.h"

#include "forms/HelpFile.h"
#include "forms/Main.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The main window alone, for the commands of the right tray menu.
class TrayCommands : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        app = std::make_unique<RecordingApplication>(
            folder.filePath(QStringLiteral("quillet.ini")).toStdString());
        Form1 = new TForm1(*app);
    }

    void TearDown() override {
        // Form1 goes before app, to which it was given a reference; the exchange leaves the global
        // null for anything that runs afterwards.
        delete std::exchange(Form1, nullptr);
        QCoreApplication::processEvents();
    }

    // Opens the Set Gateway box on `stored` and does `act` in it as the user would.
    std::string setGateway(const std::string& stored,
                           const std::function<void(QInputDialog&, QLineEdit&)>& act) {
        Form1->Link.SetGatewayHost(stored);
        QTimer poll;
        QString opened;
        // GatewayClick returns only once the box is closed, so this runs in the box's own event
        // loop, trying every 5 ms until a modal input box is up.
        poll.callOnTimeout([&] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Stopped before acting, so that events handled during the action cannot start it a
            // second time.
            poll.stop();
            auto* field = box->findChild<QLineEdit*>();
            opened = field->text();
            EXPECT_EQ(field->selectedText(), field->text()) << "the field opens all selected";
            act(*box, *field);
            // Without this a box left open would keep GatewayClick from ever returning, and the
            // test would hang instead of failing.
            if (box->isVisible()) // the action left the box open
                box->reject();
        });
        poll.start(5);
        Form1->Presenter.GatewayClick();
        // Bytes that do not decode appear as replacement characters, so the field's text cannot
        // always be turned back into what was stored. That is why an untouched OK must keep the
        // stored bytes.
        EXPECT_EQ(opened.toStdString(),
                  QString::fromLocal8Bit(stored.data(), qsizetype(stored.size())).toStdString());
        return Form1->Link.GatewayHost();
    }

    // Declared before app and so destroyed after it: the folder outlasts the application that uses
    // a file in it.
    QTemporaryDir folder;
    std::unique_ptr<RecordingApplication> app;
};

void pressOk(QInputDialog&, QLineEdit& field) {
    QTest::keyClick(&field, Qt::Key_Return);
}

void type(QLineEdit& field, const QString& text) {
    QTest::keyClicks(&field, text);
}

TEST_F(TrayCommands, SetGatewayChangesTheAddressOnlyWhenTheUserDoes) {
    // 304 characters, more than the 255 that can be typed, so cutting a stored name to the typing
    // limit would show up.
    const std::string longName = std::string(300, 'g') + ".lan";
    const std::string notUtf8 = "gate\xe4\xff\x80way";
    struct Case {
        const char* what;
        std::string stored;
        std::function<void(QInputDialog&, QLineEdit&)> act;
        std::string expected;
    };
    const Case cases[] = {
        {"OK untouched, long", longName, pressOk, longName},
        {"OK untouched, not UTF-8", notUtf8, pressOk, notUtf8},
        {"OK untouched, plain", "10.77.0.4", pressOk, "10.77.0.4"},
        {"Cancel", notUtf8,
         [](QInputDialog& box, QLineEdit& field) {
             type(field, QStringLiteral("other"));
             QTest::mouseClick(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                               Qt::LeftButton);
         },
         notUtf8},
        {"Escape", longName,
         [](QInputDialog&, QLineEdit& field) {
             type(field, QStringLiteral("other"));
             QTest::keyClick(&field, Qt::Key_Escape);
         },
         longName},
        {"close box", "10.77.0.4",
         [](QInputDialog& box, QLineEdit& field) {
             type(field, QStringLiteral("other"));
             box.close();
         },
         "10.77.0.4"},
        {"OK on an emptied field", longName,
         [](QInputDialog& box, QLineEdit& field) {
             // One Backspace empties the field only because it opens with everything selected.
             QTest::keyClick(&field, Qt::Key_Backspace);
             pressOk(box, field);
         },
         ""},
        {"typed over the selection", notUtf8,
         [](QInputDialog& box, QLineEdit& field) {
             type(field, QStringLiteral("10.77.0.9"));
             pressOk(box, field);
         },
         "10.77.0.9"},
        {"typing stops at 255 characters", "",
         [](QInputDialog& box, QLineEdit& field) {
             // Of the 300 characters typed, the first 255 stay and the other 45 are dropped.
             type(field, QString(300, u'x'));
             pressOk(box, field);
         },
         std::string(255, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(setGateway(c.stored, c.act), c.expected);
        EXPECT_EQ(Form1->Link.GatewayState(), 0) << "setting the address changes no state";
    }
    EXPECT_TRUE(app->errors.empty());
}

// A program that stands in for the desktop's opener: it records its arguments and exits with
// `exitCode`.
QString fakeOpener(const QString& folder, int exitCode) {
    const QString path = folder + QStringLiteral("/xdg-open");
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$*\" > \"%1/opened\"\nexit %2\n")
                     .arg(folder)
                     .arg(exitCode)
                     .toUtf8());
    // Closing writes the script out, and Linux refuses to run a file still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Restores PATH when the scope ends, also when a failed ASSERT leaves the test early.
class PathOverride {
public:
    explicit PathOverride(const QByteArray& path) : saved_(qgetenv("PATH")) {
        qputenv("PATH", path);
    }
    ~PathOverride() { qputenv("PATH", saved_); }

private:
    QByteArray saved_;
};

TEST_F(TrayCommands, HelpFileThatCannotBeOpenedIsReported) {
    const QString help = folder.filePath(QStringLiteral("Quillet.html"));
    QFile(help).open(QIODevice::WriteOnly);
    const QString bin = folder.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    // PATH holds this folder alone, so a real opener cannot be found. The script still runs, since
    // it names /bin/sh in full and printf is built into the shell.
    const PathOverride path(bin.toUtf8());
    for (const int exitCode : {0, 3, 4}) {
        SCOPED_TRACE(exitCode);
        app->errors.clear();
        // A file left from the previous round would end the wait below before the new opener has
        // run.
        QFile::remove(bin + QStringLiteral("/opened"));
        QFile::remove(bin + QStringLiteral("/xdg-open"));
        fakeOpener(bin, exitCode);
        openHelpFile(Form1, help, QStringLiteral("Contents"));
        QFile opened(bin + QStringLiteral("/opened"));
        // The shell creates the file empty before printf fills it, so existence alone is not
        // enough.
        ASSERT_TRUE(waitUntil([&] { return opened.exists() && opened.size() > 0; }));
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        EXPECT_EQ(opened.readAll(), "file://" + help.toUtf8() + "#Contents");
        // The opener is let go once it has ended, and its failure is reported after that.
        ASSERT_TRUE(waitUntil([&] { return Form1->findChildren<QProcess*>().empty(); }));
        QCoreApplication::processEvents();
        if (exitCode == 0)
            EXPECT_TRUE(app->errors.empty());
        else
            EXPECT_EQ(app->errors, std::vector<std::string>{"No program could open the help file " +
                                                            help.toStdString() + "."});
    }
}

} // namespace
