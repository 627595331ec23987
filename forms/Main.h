#pragma once

#include "core/gateway/GatewayLink.h"
#include "core/presentation/TrayMenus.h"
#include "tray/ImageList.h"
#include "tray/Traycomp.h"

#include <QString>
#include <QWidget>

#include <map>

class QAction;
class QMenu;

// The main window: never shown. It holds the tray icon with its two menus and the gateway link;
// closing it ends the program.
class TForm1 final : public QWidget,
                     public quillet::GatewayIcon,
                     public quillet::TrayCommandHandlers {
    Q_OBJECT

public:
    TForm1();
    ~TForm1() override;

    // Run once by the application right after construction.
    void FormCreate();
    void FormClose();

    bool receiveFlag() const;
    void SetIconIndex(int index) override;

    void GoPopupL();
    void GoPopupR();
    void SendMessage1Click() override;
    void About1Click() override;
    void Help1Click() override;
    void ReceiveClick() override;
    void Exit1Click() override;
    void GatewayClick() override;
    void StatusClick() override;
    void PopupDialClick() override;
    void PopupHangClick() override;

    quillet::GatewayLink Link{*this};

    // The menu that a desktop drawing the tray menu itself shows (StatusNotifierItem hosts):
    // every command of both menus, and the status request that stands in for the double click.
    QMenu* desktopMenu() const { return desktopMenu_; }
    bool desktopDrawsMenu() const { return desktopDrawsMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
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
    void updateDesktopMenu();
    void addGatewayItem();
    void popUp(QMenu* menu);
    QAction* addItem(QMenu* menu, const quillet::TrayMenuItem& item);
    void showItem(QAction* action, const quillet::TrayMenuItem& item) const;

    quillet::TrayMenus Menus;
    std::map<quillet::TrayCommand, QAction*> commandItems_; // the items that live on
    QMenu* desktopMenu_ = nullptr;
    QAction* desktopGatewayItem_ = nullptr;
    quillet::TrayCommand desktopGatewayCommand_ = quillet::TrayCommand::status;
    bool desktopDrawsMenu_ = false;
};

extern TForm1* Form1;
