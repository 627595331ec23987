#pragma once

#include "win/Pictures.h"
#include "win/Traycomp.h"
#include "win/Window.h"

#include "core/gateway/GatewayLink.h"

#include <memory>

// The main window: never shown. It holds the tray icon with its two menus and the gateway link;
// closing it ends the program.
class TForm1 final : public WinControl, public quillet::GatewayIcon {
public:
    TForm1();
    ~TForm1() override;

    void FormCreate();
    void FormClose();

    bool ReceiveFlag() const;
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

    // Menu item ids; the gateway item's id names the command it was made with.
    enum ItemId : UINT {
        SendMessage1Id = 100,
        StatusId,
        DialId,
        HangUpId,
        WorkingId,
        About1Id,
        Help1Id,
        GatewayId,
        ReceiveId,
        Exit1Id,
    };

    std::unique_ptr<TTrayComp> Tray;
    HMENU PopupL = nullptr;
    TImageList ImageList;
    HMENU PopupR = nullptr;

    quillet::GatewayLink Link{*this};

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createTray();
    void createMenus();
    void finishTray();
    void addGatewayItem();
    void popUp(HMENU menu);
    void runCommand(UINT id);

    // The pictures of the gateway item: picture 1 for Dial, picture 0 for Hang up.
    HBITMAP dialPicture_ = nullptr;
    HBITMAP hangUpPicture_ = nullptr;
};

extern TForm1* Form1;
