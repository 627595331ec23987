// Writes the program's icon into an icon theme's folder at the sizes given:
// <folder>/<side>x<side>/apps/quillet.png.
#include "tray/Pictures.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s THEME-FOLDER SIDE...\n", argv[0]);
        return 2;
    }
    // Drawing needs no display, but Qt's painting wants an application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const QDir theme(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int side = QByteArray(argv[i]).toInt();
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QString path = theme.filePath(folder + QStringLiteral("/quillet.png"));
        if (side <= 0 || !theme.mkpath(folder) ||
            !quillet::applicationIconImage(side).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
