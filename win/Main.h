#pragma once

#include "win/GdiHandles.h"
#include "win/Pictures.h"
#include "win/Traycomp.h"
#include "win/Window.h"

#include "core/gateway/GatewayLink.h"
#include "core/presentation/TrayMenus.h"

#include <array>
#include <memory>

// The main window: never shown. It holds the tray icon with its two menus and the gateway link;
// closing it ends the program.
class TForm1 final : public WinControl,
                     public quillet::GatewayIcon,
                     public quillet::TrayCommandHandlers {
public:
    TForm1();
    ~TForm1() override;

    void FormCreate();
    void FormClose();

    bool ReceiveFlag() const;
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

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void createTray();
    void createMenus();
    void finishTray();
    void addGatewayItem();
    void popUp(HMENU menu);
    void appendItem(HMENU menu, const quillet::TrayMenuItem& item, UINT position);
    void onCommand(HWND, int id, HWND, UINT);
    void onClose(HWND);
    BOOL onQueryEndSession(HWND);
    void onEndSession(HWND, BOOL ending);

    std::unique_ptr<WinTrayComp> Tray;
    MenuHandle PopupL;
    TImageList ImageList;
    MenuHandle PopupR;
    quillet::TrayMenus Menus;
    // The menus' pictures, by quillet::TrayPicture.
    std::array<BitmapHandle, 2> menuPictures_;
};

extern TForm1* Form1;
