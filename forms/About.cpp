#include "forms/About.h"

#include "forms/MakersPicture.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

TAbtForm* AbtForm = nullptr;

namespace {

void addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry, int pixelSize,
              bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(geometry);
}

} // namespace

TAbtForm::TAbtForm() {
    setWindowTitle(QStringLiteral("About"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(459, 148);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto* Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(4, 3, 200, 138);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(makersPicture());
    addLabel(this, "Label1",
             QStringLiteral("Quillet is free of charge. If you like it, please put a "
                            "link to the maker's web site on your own page."),
             {208, 24, 233, 48}, 13);
    addLabel(this, "Label2", QStringLiteral("Quillet"), {200, 0, 108, 20}, 16, true);
    addLabel(this, "Label3",
             QStringLiteral("Found a fault, or like the program? Write to the maker "
                            "at quillet@example.org."),
             {208, 88, 238, 32}, 13);
}

// Centred the first time; later showings keep wherever the user left it.
void TAbtForm::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}
