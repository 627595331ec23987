#pragma once

#include "core/gateway/GatewayLink.h"
#include "tray/ImageList.h"
#include "tray/Traycomp.h"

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
    void addGatewayItem();
    void popUp(QMenu* menu);
};

extern TForm1* Form1;
