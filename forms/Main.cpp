#include "forms/Main.h"

#include "forms/About.h"
#include "forms/FormsApplication.h"
#include "forms/HelpFile.h"
#include "forms/LocalText.h"
#include "forms/MenuItem.h"
#include "forms/Send.h"

#include "core/settings/GatewaySettings.h"
#include "core/shell/InstalledFile.h"
#include "tray/MenuAtPointer.h"
#include "tray/Pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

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
    createDesktopMenu();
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

// Desktops that draw the tray menu themselves get one menu with every command; they show it on a
// right click, and a left click then runs "Send Message" where no menu can open at the pointer.
void TForm1::createDesktopMenu() {
    desktopMenu_ = new QMenu(this);
    // The left menu's "Send Message" and separator, then the gateway item and "Status".
    const QList<QAction*> left = PopupL->actions();
    desktopMenu_->addActions({left[0], left[1]});
    desktopGatewayItem_ = desktopMenu_->addAction(QString());
    connect(desktopGatewayItem_, &QAction::triggered, this, [this] {
        // The command of the caption that the desktop showed.
        if (desktopGatewayCommand_)
            (this->*desktopGatewayCommand_)();
    });
    desktopMenu_->addAction(Status);
    desktopMenu_->addSeparator();
    desktopMenu_->addActions(PopupR->actions());
    updateDesktopMenu();
    // The desktop asks just before it shows the menu.
    connect(desktopMenu_, &QMenu::aboutToShow, this, &TForm1::updateDesktopMenu);
    desktopDrawsMenu_ = Application->notifyIconService().setMenu(Tray->IconData(), desktopMenu_);
}

void TForm1::updateDesktopMenu() {
    const GatewayCommand command = gatewayCommand();
    showGatewayCommand(desktopGatewayItem_, command);
    desktopGatewayCommand_ = command.command;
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
    updateDesktopMenu();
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

TForm1::GatewayCommand TForm1::gatewayCommand() const {
    switch (Link.GatewayState) {
    case quillet::gateway_state::offline:
        return {QStringLiteral("Dial"), onlinePicture, &TForm1::PopupDialClick};
    case quillet::gateway_state::online:
        return {QStringLiteral("Hang up"), offlinePicture, &TForm1::PopupHangClick};
    default:
        return {QStringLiteral("Working"), -1, &TForm1::StatusClick};
    }
}

void TForm1::showGatewayCommand(QAction* item, const GatewayCommand& command) const {
    item->setText(command.caption);
    item->setIcon(command.picture < 0 ? QIcon() : QIcon(ImageList->getIcon(command.picture)));
}

void TForm1::addGatewayItem() {
    auto* item = new QAction(PopupL);
    const GatewayCommand command = gatewayCommand();
    showGatewayCommand(item, command);
    connect(item, &QAction::triggered, this, command.command);
    PopupL->addAction(item);
}

void TForm1::GoPopupR() {
    popUp(PopupR);
}

void TForm1::popUp(QMenu* menu) {
    if (quillet::menusOpenAtPointer()) {
        menu->exec(QCursor::pos());
        return;
    }
    // Here the desktop draws the menus (they all sit in the desktop's menu); a left click runs the
    // left menu's first command.
    if (menu == PopupL)
        SendMessage1Click();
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
    const std::string path = quillet::installedFilePath(
        QFile::encodeName(folder).toStdString(),
        QFile::encodeName(Application->helpFile()).toStdString(), QUILLET_DATA_FROM_BIN,
        [](const std::string& candidate) {
            return QFileInfo::exists(QFile::decodeName(candidate.c_str()));
        });
    openHelpFile(this, QDir::cleanPath(QFile::decodeName(path.c_str())),
                 QStringLiteral("Contents"));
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
    // Typing stops at 255 characters, but a longer address from the settings file is shown whole.
    if (auto* field = box.findChild<QLineEdit*>()) {
        field->setMaxLength(std::max(gatewayHostMaxLength, static_cast<int>(current.size())));
        field->selectAll();
    }
    // An address left as it was keeps its bytes, also those that the field cannot show.
    if (box.exec() == QDialog::Accepted && box.textValue() != current)
        Link.GatewayHost = toLocalText(box.textValue());
}

void TForm1::StatusClick() {
    SndForm->SendText("!S", Link.GatewayHost);
}

void TForm1::PopupDialClick() {
    Link.GatewayState = quillet::gateway_state::dialAsked;
    updateDesktopMenu();
    SndForm->SendText("!D", Link.GatewayHost);
}

void TForm1::PopupHangClick() {
    Link.GatewayState = quillet::gateway_state::hangUpAsked;
    updateDesktopMenu();
    SndForm->SendText("!H", Link.GatewayHost);
}

// Closing the main window ends the program, once the gateway address is saved; a save that
// fails keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    if (runCloseHandler(event, [this] { FormClose(); }))
        Application->terminate();
}
