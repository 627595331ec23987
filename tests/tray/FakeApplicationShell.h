#pragma once

#include "tests/core/shell/FakeTray.h"
#include "tray/ImageList.h"

#include <QIcon>
#include <QPixmap>

// The recording application object, with an icon of its own that the desktop can show.
class FakeApplicationShell final : public quillet::fake::Shell {
public:
    FakeApplicationShell() : Shell(quillet::iconPicture(blueIcon())) {}

    qint64 iconKey() const { return quillet::qtIcon(applicationIcon()).cacheKey(); }

private:
    static QIcon blueIcon() {
        QPixmap blue(16, 16);
        blue.fill(Qt::blue);
        return QIcon(blue);
    }
};
