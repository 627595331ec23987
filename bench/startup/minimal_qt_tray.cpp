// The start-up benchmark's baseline on Linux: the least a Qt program does to put an icon into the
// tray (one QSystemTrayIcon with a plain picture, no window). It ends on SIGTERM.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QPixmap picture(16, 16);
    picture.fill(QColor(0x20, 0x60, 0xc0));
    QSystemTrayIcon icon{QIcon(picture)};
    icon.setToolTip(QStringLiteral("Minimal"));
    icon.show();
    return QApplication::exec();
}
