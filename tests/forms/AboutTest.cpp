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
        EXPECT_EQ(about.size(), QSize(459, 148));
        for (const char* name : {"Label1", "Label2", "Label3"})
            expectFits(control<QLabel>(&about, name), family);
        EXPECT_EQ(control<QLabel>(&about, "Label2")->text(), QStringLiteral("Quillet"));
    }
    QApplication::setFont(original);
}

} // namespace
