#include "forms/Main.h"

#include "forms/About.h"
#include "forms/FormsApplication.h"
#include "forms/HelpFile.h"
#include "forms/LocalText.h"
#include "forms/Send.h"

#include "core/presentation/MainTray.h"
#include "core/presentation/Texts.h"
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

quillet::HelpFilePlace helpFilePlace(const FormsApplication& application) {
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    return {QFile::encodeName(folder).toStdString(),
            QFile::encodeName(application.helpFile()).toStdString(), QUILLET_DATA_FROM_BIN};
}

} // namespace

TForm1::TForm1(FormsApplication& application)
    : MainWindowBase(application.settingsFile(), helpFilePlace(application)),
      application_(application) {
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
    Tray =
        new quillet::QtTrayComp(this, application_.trayShell(), application_.notifyIconService());
    quillet::designMainTray(*Tray, texts::programName);
}

void TForm1::createImageList() {
    ImageList = new quillet::TImageList(this);
    ImageList->add(quillet::trayIcon(quillet::TrayPicture::offline));
    ImageList->add(quillet::trayIcon(quillet::TrayPicture::online));
}

// What refers to other components is set once they all exist; then the icon shows its first
// picture.
void TForm1::finishTray() {
    Tray->SetIcons(ImageList);
    quillet::routeMainTrayMouse(
        *Tray, Presenter, [this] { GoPopupL(); }, [this] { GoPopupR(); });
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
    for (const auto& item : Presenter.menus().right()) {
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
            [this, command = item.command] { quillet::runTrayCommand(command, Presenter); });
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
    for (const auto& item : Presenter.menus().desktop(Link.GatewayState())) {
        if (item.separator()) {
            desktopMenu_->addSeparator();
        } else if (item.name.empty()) {
            desktopGatewayItem_ = desktopMenu_->addAction(QString());
            connect(desktopGatewayItem_, &QAction::triggered, this,
                    [this] { Presenter.runDesktopGatewayItem(); });
        } else {
            desktopMenu_->addAction(commandItems_.at(item.command));
        }
    }
    Presenter.desktopMenuOpens();
    // The desktop asks just before it shows the menu.
    connect(desktopMenu_, &QMenu::aboutToShow, this, [this] { Presenter.desktopMenuOpens(); });
    desktopDrawsMenu_ =
        application_.notifyIconService().setMenu(Tray->desktopRecord(), desktopMenu_);
}

void TForm1::GoPopupL() {
    Presenter.leftMenuOpens();
    popUp(PopupL);
}

// The head stays; the gateway item that follows is made anew ("Status" lives on in the desktop's
// menu).
void TForm1::replaceLeftGatewayItem(const quillet::TrayMenuItem& item) {
    const auto items = PopupL->actions();
    for (qsizetype i = items.size() - 1; i >= firstGatewayItem; --i) {
        PopupL->removeAction(items[i]);
        if (items[i] != Status)
            items[i]->deleteLater();
    }
    addItem(PopupL, item);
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
        Presenter.SendMessage1Click();
}

void TForm1::showSendWindow() {
    SndForm->showAndBringToFront();
}

void TForm1::showAbout() {
    AbtForm->show();
    AbtForm->raise();
}

bool TForm1::fileExists(const std::string& path) const {
    return QFileInfo(QFile::decodeName(path.c_str())).isFile();
}

void TForm1::openHelpFile(const std::string& path, std::string_view topic) {
    ::openHelpFile(this, QDir::cleanPath(QFile::decodeName(path.c_str())), qtText(topic));
}

quillet::GatewayHostAnswer TForm1::askGatewayHost(const std::string& current) {
    const QString shown = fromLocalText(current);
    QInputDialog box;
    box.setWindowTitle(qtText(texts::setGatewayCaption));
    box.setLabelText(qtText(texts::setGatewayPrompt));
    box.setTextValue(shown);
    box.setOkButtonText(qtText(texts::ok));
    box.setCancelButtonText(qtText(texts::cancel));
    // Typing stops at 255 characters, but a longer address from the settings file is shown whole.
    if (auto* field = box.findChild<QLineEdit*>()) {
        field->setMaxLength(std::max(gatewayHostMaxLength, static_cast<int>(shown.size())));
        field->selectAll();
    }
    const bool accepted = box.exec() == QDialog::Accepted;
    return {accepted, box.textValue() != shown, toLocalText(box.textValue())};
}

void TForm1::setTrayPicture(int index) {
    Tray->SetIconIndex(index);
}

void TForm1::showMenuItem(quillet::MenuItemPlace place, const quillet::TrayMenuItem& item) {
    switch (place) {
    case quillet::MenuItemPlace::receive:
        return showItem(Receive, item);
    case quillet::MenuItemPlace::leftGateway:
        return replaceLeftGatewayItem(item);
    case quillet::MenuItemPlace::desktopGateway:
        return showItem(desktopGatewayItem_, item);
    }
}

quillet::TextSender& TForm1::gatewaySender() {
    return *SndForm;
}

// Closing the main window ends the program, once the gateway address is saved; a save that
// fails keeps the program running.
void TForm1::closeEvent(QCloseEvent* event) {
    if (runCloseHandler(event, [this] { Presenter.FormClose(); }))
        application_.terminate();
}
