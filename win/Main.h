#pragma once

#include "win/GdiHandles.h"
#include "win/Pictures.h"
#include "win/Traycomp.h"
#include "win/Window.h"

#include "core/presentation/MainPresenter.h"

#include <array>
#include <map>
#include <memory>

class TApplication;

// The main window: never shown. It holds the tray icon with its two menus; its presenter holds
// the gateway link and the commands' rules. Closing it ends the program.
class TForm1 final : public WinControl, public quillet::MainWindowBase {
public:
    explicit TForm1(TApplication& application);
    ~TForm1() override;

    bool ReceiveFlag() const { return receiveFlag(); }

    // quillet::MainView
    void showSendWindow() override;
    void showAbout() override;
    bool fileExists(const std::string& path) const override;
    void openHelpFile(const std::string& path, std::string_view topic) override;
    quillet::GatewayHostAnswer askGatewayHost(const std::string& current) override;
    void closeWindow() override;
    void setTrayPicture(int index) override;
    void showMenuItem(quillet::MenuItemPlace place, const quillet::TrayMenuItem& item) override;
    quillet::TextSender& gatewaySender() override;

protected:
    LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void GoPopupL();
    void GoPopupR();
    void createTray();
    void createMenus();
    void finishTray();
    void replaceLeftGatewayItem(const quillet::TrayMenuItem& item);
    void popUp(HMENU menu);
    void appendItem(HMENU menu, const quillet::TrayMenuItem& item, UINT position);
    void onCommand(HWND, int id, HWND, UINT);
    void onClose(HWND);
    BOOL onQueryEndSession(HWND);
    void onEndSession(HWND, BOOL ending);

    TApplication& application_;
    std::unique_ptr<WinTrayComp> Tray;
    MenuHandle PopupL;
    TImageList ImageList;
    MenuHandle PopupR;
    // The menus' pictures, by quillet::TrayPicture.
    std::array<BitmapHandle, 2> menuPictures_;
    // The menu items' ids and the commands they run.
    std::map<UINT, quillet::TrayCommand> commands_;
};

extern TForm1* Form1;
