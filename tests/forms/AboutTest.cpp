#include "forms/About.h"
#include "FormsFixture.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Families that stock desktops set as their interface font, and the one the test runs with.
QStringList desktopFamilies() {
    QStringList families{QApplication::font().family()};
    const QStringList installed = QFontDatabase::families();
    for (const char* family : {"DejaVu Sans", "DejaVu Serif", "Liberation Sans", "Noto Sans",
                               "Cantarell", "Ubuntu", "Open Sans"})
        if (installed.contains(QLatin1String(family)) && !families.contains(QLatin1String(family)))
            families.append(QLatin1String(family));
    return families;
}

// How QLabel itself lays out a wrapped text: its longest word and its height at its width.
void expectFits(const QLabel* label, const QString& family) {
    SCOPED_TRACE(("font " + family + ", text \"" + label->text() + "\"").toStdString());
    EXPECT_LE(label->minimumSizeHint().width(), label->width());
    EXPECT_LE(label->heightForWidth(label->width()), label->height());
    // Still a text to read, not a line of specks.
    EXPECT_GE(label->font().pixelSize(), 8);
}

TEST(AboutWindow, EveryTextFitsItsBoxAtTheDesktopsFonts) {
    const QFont original = QApplication::font();
    for (const QString& family : desktopFamilies()) {
        QApplication::setFont(QFont(family));
        TAbtForm about;
        about.show();
        EXPECT_EQ(about.size(), QSize(459, 148));
        for (const char* name : {"Label1", "Label2", "Label3"})
            expectFits(control<QLabel>(&about, name), family);
        EXPECT_EQ(control<QLabel>(&about, "Label2")->text(), QStringLiteral("Quillet"));
    }
    QApplication::setFont(original);
}

// Laying out the notices loads the desktop's fonts, which start-up need not wait for: the
// window makes its controls when it is first shown, once.
TEST(AboutWindow, MakesItsControlsWhenFirstShown) {
    TAbtForm about;
    EXPECT_TRUE(about.findChildren<QWidget*>().isEmpty());
    about.show();
    const auto controls = about.findChildren<QWidget*>();
    EXPECT_EQ(controls.size(), 4);
    for (const QWidget* control : controls)
        EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
    about.hide();
    about.show();
    EXPECT_EQ(about.findChildren<QWidget*>(), controls);
}

} // namespace
