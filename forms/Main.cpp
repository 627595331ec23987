#include "forms/Main.h"

#include "forms/About.h"
#include "forms/FormsApplication.h"
#include "forms/HelpFile.h"
#include "forms/LocalText.h"
#include "forms/Send.h"

#include "core/presentation/Texts.h"
#include "core/settings/GatewaySettings.h"
#include "core/shell/InstalledFile.h"
#include "tray/MenuAtPointer.h"
#include "tray/Pictures.h"
#include "tray/QtText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

TForm1* Form1 = nullptr;

using quillet::qtText;
namespace texts = quillet::texts;

namespace {
constexpr int gatewayHostMaxLength = 255;
// The left menu keeps its head ("Send Message" and a separator); what follows is made anew each
// time it opens ("Status" goes the first time and lives on in the desktop's menu).
const qsizetype firstGatewayItem = static_cast<qsizetype>(quillet::TrayMenus::leftHead().size());
} // namespace

TForm1::TForm1() {
    setWindowTitle(qtText(texts::programName));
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
    Tray = new QtTrayComp(this, Application->trayShell(), Application->notifyIconService());
    Tray->SetVisible(true);
    Tray->SetHint(std::string(texts::programName));
    Tray->SetHide(true);
    Tray->SetRestoreOn(arNone);
    Tray->SetPopupMenuOn(arNone);
}

void TForm1::createImageList() {
    ImageList = new quillet::TImageList(this);
    ImageList->add(quillet::trayIcon(quillet::TrayPicture::offline));
    ImageList->add(quillet::trayIcon(quillet::TrayPicture::online));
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
    for (const auto& item : quillet::TrayMenus::leftHead())
        addItem(PopupL, item);
    Status = addItem(PopupL, quillet::TrayMenus::statusItem());

    PopupR = new QMenu(this);
    PopupR->setObjectName(QStringLiteral("PopupR"));
    for (const auto& item : Menus.right()) {
        QAction* action = addItem(PopupR, item);
        if (item.command == quillet::TrayCommand::receive)
            Receive = action;
    }
}

// An item of a menu as the menu model describes it; it runs its command.
QAction* TForm1::addItem(QMenu* menu, const quillet::TrayMenuItem& item) {
    if (item.separator())
        return menu->addSeparator();
    auto* action = new QAction(menu);
    action->setObjectName(qtText(item.name));
    action->setToolTip(qtText(item.tip));
    action->setCheckable(item.checkable);
    showItem(action, item);
    connect(action, &QAction::triggered, this,
            [this, command = item.command] { quillet::runTrayCommand(command, *this); });
    menu->addAction(action);
    if (!item.name.empty())
        commandItems_[item.command] = action;
    return action;
}

void TForm1::showItem(QAction* action, const quillet::TrayMenuItem& item) const {
    action->setText(qtText(item.caption));
    action->setChecked(item.checked);
    action->setIcon(item.picture ? ImageList->getIcon(static_cast<int>(*item.picture)) : QIcon());
}

// Desktops that draw the tray menu themselves get one menu with every command; they show it on a
// right click, and a left click then runs "Send Message" where no menu can open at the pointer.
void TForm1::createDesktopMenu() {
    desktopMenu_ = new QMenu(this);
    // The items of both menus themselves, so that the check and the commands are theirs; the
    // gateway item is the desktop menu's own.
    for (const auto& item : Menus.desktop(Link.GatewayState())) {
        if (item.separator()) {
            desktopMenu_->addSeparator();
        } else if (item.name.empty()) {
            desktopGatewayItem_ = desktopMenu_->addAction(QString());
            connect(desktopGatewayItem_, &QAction::triggered, this, [this] {
                // The command of the caption that the desktop showed.
                quillet::runTrayCommand(desktopGatewayCommand_, *this);
            });
        } else {
            desktopMenu_->addAction(commandItems_.at(item.command));
        }
    }
    updateDesktopMenu();
    // The desktop asks just before it shows the menu.
    connect(desktopMenu_, &QMenu::aboutToShow, this, &TForm1::updateDesktopMenu);
    desktopDrawsMenu_ =
        Application->notifyIconService().setMenu(Tray->desktopRecord(), desktopMenu_);
}

void TForm1::updateDesktopMenu() {
    const quillet::TrayMenuItem item = quillet::gatewayItem(Link.GatewayState());
    showItem(desktopGatewayItem_, item);
    desktopGatewayCommand_ = item.command;
}

void TForm1::FormCreate() {
    Link.SetGatewayHost(quillet::loadGatewayHost(Application->settingsFile()));
}

void TForm1::FormClose() {
    quillet::saveGatewayHost(Application->settingsFile(), Link.GatewayHost());
}

bool TForm1::receiveFlag() const {
    return Menus.receive();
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

void TForm1::addGatewayItem() {
    addItem(PopupL, quillet::gatewayItem(Link.GatewayState()));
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
    openHelpFile(this, QDir::cleanPath(QFile::decodeName(path.c_str())), qtText(texts::helpTopic));
}

void TForm1::ReceiveClick() {
    Menus.toggleReceive();
    Receive->setChecked(Menus.receive());
}

void TForm1::Exit1Click() {
    close();
}

void TForm1::GatewayClick() {
    const QString current = fromLocalText(Link.GatewayHost());
    QInputDialog box;
    box.setWindowTitle(qtText(texts::setGatewayCaption));
    box.setLabelText(qtText(texts::setGatewayPrompt));
    box.setTextValue(current);
    box.setOkButtonText(qtText(texts::ok));
    box.setCancelButtonText(qtText(texts::cancel));
    // Typing stops at 255 characters, but a longer address from the settings file is shown whole.
    if (auto* field = box.findChild<QLineEdit*>()) {
        field->setMaxLength(std::max(gatewayHostMaxLength, static_cast<int>(current.size())));
        field->selectAll();
    }
    // An address left as it was keeps its bytes, also those that the field cannot show.
    if (box.exec() == QDialog::Accepted && box.textValue() != current)
        Link.SetGatewayHost(toLocalText(box.textValue()));
}

void TForm1::StatusClick() {
    Link.Status(*SndForm);
}

void TForm1::PopupDialClick() {
    Link.Dial(*SndForm);
    updateDesktopMenu();
}

void TForm1::PopupHangClick() {
    Link.HangUp(*SndForm);
    updateDesktopMenu();
}

// Closing the main window ends the program, once the gateway address is saved; a save that
// fails keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    if (runCloseHandler(event, [this] { FormClose(); }))
        Application->terminate();
}
