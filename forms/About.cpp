/*
 * Builds the about window in stages: the constructor sets up only the frame, the fixed size and a
 * white background, the first setVisible(true) adds the picture and labels, and the first show
 * event places the window. Label texts are shrunk to fit fixed boxes.
 */
#include "forms/About.h"

#include "core/presentation/Texts.h"
#include "tray/QtText.h"

#include "forms/AccessibleControls.h"
#include "forms/MakersPicture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <utility>

TAbtForm* AbtForm = nullptr;

namespace {

// Wrapping happens at the box's width, but a single long word can still stick out, so width is
// checked as well as height.
bool textFits(const QFont& font, const QString& text, QSize box, Qt::Alignment alignment) {
    const QRect needed = QFontMetrics(font).boundingRect(
        QRect(QPoint(0, 0), box), static_cast<int>(alignment) | Qt::TextWordWrap, text);
    return needed.width() <= box.width() && needed.height() <= box.height();
}

constexpr int smallestPixelSize = 7;

// The labels' boxes were laid out for a font narrower than most desktops'; a text that would
// not fit its box at the designed size is set a pixel smaller at a time until it does.
void addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, int pixelSize,
              bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
    QFont font = label->font();
    // Set before measuring, since bold letters usually run wider.
    font.setBold(bold);
    // A size of 13 tries 13 down to 8; if none fits, the loop ends at 7, which is used without
    // measuring.
    for (; pixelSize > smallestPixelSize; --pixelSize) {
        font.setPixelSize(pixelSize);
        if (textFits(font, text, label->contentsRect().size(), label->alignment()))
            break;
    }
    // Needed for that last case, where the font still has the size tried before.
    font.setPixelSize(pixelSize);
    label->setFont(font);
}

} // namespace

using quillet::qtText;
namespace texts = quillet::texts;

TAbtForm::TAbtForm() {
    installAccessibleControls();
    setWindowTitle(qtText(texts::aboutCaption));
    // CustomizeWindowHint turns off the default decorations, so only those listed are asked for,
    // without minimise or maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(459, 148);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
}

void TAbtForm::setVisible(bool visible) {
    // Hiding a form that was never shown builds nothing and leaves the flag alone, because the
    // exchange runs only when `visible` is true.
    if (visible && !std::exchange(built_, true))
        createControls();
    QWidget::setVisible(visible);
}

void TAbtForm::createControls() {
    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 3, 200, 138);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(makersPicture());
    Image1->setAccessibleName(QStringLiteral("The maker's picture"));
    addLabel(this, "Label1", qtText(texts::aboutFree), {208, 24, 233, 48}, 13);
    addLabel(this, "Label2", qtText(texts::programName), {200, 0, 108, 20}, 16, true);
    addLabel(this, "Label3", qtText(texts::aboutContact), {208, 88, 238, 32}, 13);
}

// Centred the first time; later showings keep wherever the user left it.
void TAbtForm::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        // Subtracting the form's own centre, (229, 73) at 459 by 148, turns the screen's centre
        // into a top left corner.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}
