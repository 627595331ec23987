#pragma once

#include "core/presentation/MainPresenter.h"
#include "tray/ImageList.h"
#include "tray/Traycomp.h"

#include <QString>
#include <QWidget>

#include <map>

class FormsApplication;
class QAction;
class QMenu;

// The main window: never shown. It holds the tray icon with its two menus; its presenter holds
// the gateway link and the commands' rules. Closing it ends the program.
class TForm1 final : public QWidget, public quillet::MainWindowBase {
    Q_OBJECT

public:
    explicit TForm1(FormsApplication& application);
    ~TForm1() override;

    // The menu that a desktop drawing the tray menu itself shows (StatusNotifierItem hosts):
    // every command of both menus, and the status request that stands in for the double click.
    QMenu* desktopMenu() const { return desktopMenu_; }
    bool desktopDrawsMenu() const { return desktopDrawsMenu_; }

    // quillet::MainView
    void showSendWindow() override;
    void showAbout() override;
    bool fileExists(const std::string& path) const override;
    void openHelpFile(const std::string& path, std::string_view topic) override;
    quillet::GatewayHostAnswer askGatewayHost(const std::string& current) override;
    void closeWindow() override { close(); }
    void setTrayPicture(int index) override;
    void showMenuItem(quillet::MenuItemPlace place, const quillet::TrayMenuItem& item) override;
    quillet::TextSender& gatewaySender() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void GoPopupL();
    void GoPopupR();
    FormsApplication& application_;
    quillet::QtTrayComp* Tray = nullptr;
    QMenu* PopupL = nullptr;
    quillet::TImageList* ImageList = nullptr;
    QMenu* PopupR = nullptr;
    QAction* Status = nullptr;
    QAction* Receive = nullptr;

    void createTray();
    void createMenus();
    void createImageList();
    void finishTray();
    void createDesktopMenu();
    void replaceLeftGatewayItem(const quillet::TrayMenuItem& item);
    void popUp(QMenu* menu);
    QAction* addItem(QMenu* menu, const quillet::TrayMenuItem& item);
    void showItem(QAction* action, const quillet::TrayMenuItem& item) const;

    std::map<quillet::TrayCommand, QAction*> commandItems_; // the items that live on
    QMenu* desktopMenu_ = nullptr;
    QAction* desktopGatewayItem_ = nullptr;
    bool desktopDrawsMenu_ = false;
};

extern TForm1* Form1;
