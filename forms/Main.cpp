#include "forms/Main.h"

#include "forms/About.h"
#include "forms/FormsApplication.h"
#include "forms/LocalText.h"
#include "forms/MenuItem.h"
#include "forms/Send.h"

#include "core/settings/GatewaySettings.h"
#include "tray/Pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QUrl>

TForm1* Form1 = nullptr;

namespace {
constexpr int gatewayHostMaxLength = 255;
// The left menu keeps "Send Message" and its separator; what follows them is made anew each time
// it opens ("Status" goes the first time and lives on for the icon's double click).
constexpr qsizetype firstGatewayItem = 2;
} // namespace

TForm1::TForm1() {
    setWindowTitle(QStringLiteral("Quillet"));
    // The window's components in their order; the tray icon is added as soon as it is built.
    createTray();
    createMenus();
    createImageList();
    finishTray();
    // The menus need a native window to belong to, although this one is never shown.
    winId();
}

TForm1::~TForm1() = default;

void TForm1::createTray() {
    using namespace quillet;
    Tray = new TTrayComp(this, Application->trayShell(), Application->notifyIconService());
    Tray->SetVisible(true);
    Tray->SetHint(QStringLiteral("Quillet"));
    Tray->SetHide(true);
    Tray->SetRestoreOn(arNone);
    Tray->SetPopupMenuOn(arNone);
}

void TForm1::createImageList() {
    ImageList = new quillet::TImageList(this);
    ImageList->add(quillet::offlinePicture());
    ImageList->add(quillet::onlinePicture());
}

// What refers to other components is set once they all exist; then the icon shows its first
// picture.
void TForm1::finishTray() {
    using quillet::bindNotify;
    Tray->SetIcons(ImageList);
    Tray->SetOnLButtonDblClick(bindNotify(this, &TForm1::StatusClick));
    Tray->SetOnLButtonDown(bindNotify(this, &TForm1::GoPopupL));
    Tray->SetOnRButtonDblClick(bindNotify(this, &TForm1::Exit1Click));
    Tray->SetOnRButtonDown(bindNotify(this, &TForm1::GoPopupR));
    Tray->Loaded();
}

void TForm1::createMenus() {
    PopupL = new QMenu(this);
    PopupL->setObjectName(QStringLiteral("PopupL"));
    addMenuItem(PopupL, "SendMessage1", "Send Message", this, &TForm1::SendMessage1Click);
    PopupL->addSeparator();
    Status = addMenuItem(PopupL, "Status", "Status", this, &TForm1::StatusClick);
    Status->setToolTip(QStringLiteral("Also double click icon "));

    PopupR = new QMenu(this);
    PopupR->setObjectName(QStringLiteral("PopupR"));
    addMenuItem(PopupR, "About1", "About", this, &TForm1::About1Click);
    addMenuItem(PopupR, "Help1", "Help", this, &TForm1::Help1Click);
    addMenuItem(PopupR, "Gateway", "Gateway", this, &TForm1::GatewayClick);
    Receive = addMenuItem(PopupR, "Receive", "Receive", this, &TForm1::ReceiveClick);
    Receive->setCheckable(true);
    Receive->setChecked(true);
    addMenuItem(PopupR, "Exit1", "Exit", this, &TForm1::Exit1Click);
}

void TForm1::FormCreate() {
    Link.GatewayHost = quillet::loadGatewayHost(Application->settingsFile());
}

void TForm1::FormClose() {
    quillet::saveGatewayHost(Application->settingsFile(), Link.GatewayHost);
}

bool TForm1::receiveFlag() const {
    return Receive->isChecked();
}

void TForm1::SetIconIndex(int index) {
    Tray->SetIconIndex(index);
}

void TForm1::GoPopupL() {
    const auto items = PopupL->actions();
    for (qsizetype i = items.size() - 1; i >= firstGatewayItem; --i) {
        PopupL->removeAction(items[i]);
        if (items[i] != Status)
            items[i]->deleteLater();
    }
    addGatewayItem();
    popUp(PopupL);
}

void TForm1::addGatewayItem() {
    auto* item = new QAction(PopupL);
    switch (Link.GatewayState) {
    case quillet::gateway_state::offline:
        item->setText(QStringLiteral("Dial"));
        item->setIcon(QIcon(ImageList->getIcon(onlinePicture)));
        connect(item, &QAction::triggered, this, &TForm1::PopupDialClick);
        break;
    case quillet::gateway_state::online:
        item->setText(QStringLiteral("Hang up"));
        item->setIcon(QIcon(ImageList->getIcon(offlinePicture)));
        connect(item, &QAction::triggered, this, &TForm1::PopupHangClick);
        break;
    default:
        item->setText(QStringLiteral("Working"));
        connect(item, &QAction::triggered, this, &TForm1::StatusClick);
        break;
    }
    PopupL->addAction(item);
}

void TForm1::GoPopupR() {
    popUp(PopupR);
}

void TForm1::popUp(QMenu* menu) {
    menu->exec(QCursor::pos());
}

void TForm1::SendMessage1Click() {
    SndForm->showAndBringToFront();
}

void TForm1::About1Click() {
    AbtForm->show();
    AbtForm->raise();
}

void TForm1::Help1Click() {
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    QUrl help = QUrl::fromLocalFile(QDir(folder).filePath(Application->helpFile()));
    help.setFragment(QStringLiteral("Contents"));
    QDesktopServices::openUrl(help);
}

void TForm1::ReceiveClick() {
    // The item's own check mark has flipped already; it is the flag.
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::GatewayClick() {
    const QString current = fromLocalText(Link.GatewayHost);
    QInputDialog box;
    box.setWindowTitle(QStringLiteral("Set Gateway"));
    box.setLabelText(QStringLiteral("Enter Gateway IP or Name"));
    box.setTextValue(current);
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Cancel"));
    if (auto* field = box.findChild<QLineEdit*>()) {
        field->setMaxLength(gatewayHostMaxLength);
        field->selectAll();
    }
    if (box.exec() == QDialog::Accepted)
        Link.GatewayHost = toLocalText(box.textValue());
}

void TForm1::StatusClick() {
    SndForm->SendText("!S", Link.GatewayHost);
}

void TForm1::PopupDialClick() {
    Link.GatewayState = quillet::gateway_state::dialAsked;
    SndForm->SendText("!D", Link.GatewayHost);
}

void TForm1::PopupHangClick() {
    Link.GatewayState = quillet::gateway_state::hangUpAsked;
    SndForm->SendText("!H", Link.GatewayHost);
}

// Closing the main window ends the program, once the gateway address is saved; a save that
// fails keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    if (runCloseHandler(event, [this] { FormClose(); }))
        Application->terminate();
}
