#include "tray/Pictures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

using namespace quillet;

namespace {

// Every pixel of `drawn` is core's picture at that size: drawn anew, not scaled from another.
void expectDrawnAt(const QPixmap& drawn, TrayPicture which, int side) {
    ASSERT_EQ(drawn.size(), QSize(side, side));
    const QImage image = drawn.toImage().convertToFormat(QImage::Format_ARGB32);
    const PixelPicture expected = renderTrayPicture(which, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            ASSERT_EQ(image.pixel(x, y), expected.at(x, y))
                << "side " << side << " at " << x << "," << y;
}

struct SizeCase {
    TrayPicture picture;
    int side;
};

class TrayIconSizeTest : public ::testing::TestWithParam<SizeCase> {};

// A StatusNotifierItem host takes the pictures in the sizes the icon offers, 44 for a 22-pixel
// panel at a scale of 2 among them; 20 is asked at 125 % and offered by no one.
TEST_P(TrayIconSizeTest, DrawsEachSizeAnew) {
    const QIcon icon = trayIcon(GetParam().picture);
    const int side = GetParam().side;
    expectDrawnAt(icon.pixmap(QSize(side, side)), GetParam().picture, side);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrayIconSizeTest,
                         ::testing::Values(SizeCase{TrayPicture::offline, 16},
                                           SizeCase{TrayPicture::online, 20},
                                           SizeCase{TrayPicture::offline, 44},
                                           SizeCase{TrayPicture::online, 64}));

TEST(TrayIcon, OffersThePanelsSizesAndNoLarger) {
    const qreal ratio = qGuiApp->devicePixelRatio();
    const QList<QSize> sizes = trayIcon(TrayPicture::online).availableSizes();
    for (const int side : {16, 22})
        for (const int drawn : {side, qRound(side * ratio)})
            EXPECT_TRUE(sizes.contains(QSize(drawn, drawn))) << drawn;
    // A panel that takes the largest picture and scales it to its size would blur a larger one.
    for (const QSize& size : sizes)
        EXPECT_LE(size.width(), qRound(22 * ratio)) << size.width();
}

TEST(TrayIcon, DrawsAtTheScreensPixelRatio) {
    // A window on a screen at 200 % asks for the design size at a ratio of 2.
    const QPixmap drawn = trayIcon(TrayPicture::offline).pixmap(QSize(16, 16), 2.0);
    EXPECT_DOUBLE_EQ(drawn.devicePixelRatio(), 2.0);
    QPixmap plain = drawn;
    plain.setDevicePixelRatio(1.0);
    expectDrawnAt(plain, TrayPicture::offline, 32);
}

} // namespace
