#pragma once

#include "core/gateway/GatewayLink.h"
#include "tray/ImageList.h"
#include "tray/Traycomp.h"

#include <QString>
#include <QWidget>

class QAction;
class QMenu;

// The main window: never shown. It holds the tray icon with its two menus and the gateway link;
// closing it ends the program.
class TForm1 final : public QWidget, public quillet::GatewayIcon {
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
    void SendMessage1Click();
    void About1Click();
    void Help1Click();
    void ReceiveClick();
    void Exit1Click();
    void GatewayClick();
    void StatusClick();
    void PopupDialClick();
    void PopupHangClick();

    quillet::GatewayLink Link{*this};

    // The menu that a desktop drawing the tray menu itself shows (StatusNotifierItem hosts):
    // every command of both menus, and the status request that stands in for the double click.
    QMenu* desktopMenu() const { return desktopMenu_; }
    bool desktopDrawsMenu() const { return desktopDrawsMenu_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    quillet::TTrayComp* Tray = nullptr;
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

    // The gateway item's caption, picture (-1 for none) and command for the link state now.
    struct GatewayCommand {
        QString caption;
        int picture;
        void (TForm1::*command)();
    };
    GatewayCommand gatewayCommand() const;
    void showGatewayCommand(QAction* item, const GatewayCommand& command) const;

    QMenu* desktopMenu_ = nullptr;
    QAction* desktopGatewayItem_ = nullptr;
    void (TForm1::*desktopGatewayCommand_)() = nullptr;
    bool desktopDrawsMenu_ = false;
};

extern TForm1* Form1;
