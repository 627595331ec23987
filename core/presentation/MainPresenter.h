#pragma once

#include "core/gateway/GatewayLink.h"
#include "core/presentation/TrayMenus.h"
#include "core/settings/SettingsFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace quillet {

// The menu items whose look follows the program's state.
enum class MenuItemPlace : std::uint8_t {
    receive,        // the right menu's "Receive", checked while messages are received
    leftGateway,    // the left menu's last item, made anew each time that menu opens
    desktopGateway, // the gateway item of the menu that desktops draw themselves
};

// What the user did in the Set Gateway box.
struct GatewayHostAnswer {
    bool accepted = false; // OK, not Cancel, Escape or the close box
    bool edited = false;   // the field's text is no longer the one it opened with
    std::string host;      // the field's text in the program's local bytes
};

// Where the help file is looked for: beside the executable, then in the installation's data
// folder (relative to the executable's; empty where there is none).
struct HelpFilePlace {
    std::string executableFolder;
    std::string name;
    std::string dataFolderFromExecutable;
    char separator = '/'; // the system's, in the path that errors show
};

// The main window as the presenter drives it; each platform's window implements it.
class MainView {
public:
    virtual void showSendWindow() = 0;
    virtual void showAbout() = 0;
    virtual bool fileExists(const std::string& path) const = 0;
    // Opens the help file at `topic`; an opener that fails is reported by the view.
    virtual void openHelpFile(const std::string& path, std::string_view topic) = 0;
    virtual GatewayHostAnswer askGatewayHost(const std::string& current) = 0;
    // Closes the main window, which ends the program.
    virtual void closeWindow() = 0;
    virtual void setTrayPicture(int index) = 0;
    virtual void showMenuItem(MenuItemPlace place, const TrayMenuItem& item) = 0;
    // What carries the gateway's requests.
    virtual TextSender& gatewaySender() = 0;

protected:
    ~MainView() = default;
};

// The main window's rules: the tray's commands, the menus that follow the receive flag and the
// gateway's state, and the gateway address kept in the settings.
class MainPresenter final : public TrayCommandHandlers, public GatewayIcon {
public:
    MainPresenter(MainView& view, SettingsFile settings, HelpFilePlace help);

    GatewayLink& link() { return link_; }
    const TrayMenus& menus() const { return menus_; }
    bool receive() const { return menus_.receive(); }

    // Loads and saves the gateway address; a save that fails throws.
    void FormCreate();
    void FormClose();

    // Called as the left menu and the desktop's menu open: their gateway item follows the state.
    void leftMenuOpens();
    void desktopMenuOpens();
    // The desktop menu's gateway item runs the command of the caption it last showed.
    void runDesktopGatewayItem();

    void SetIconIndex(int index) override;

    void SendMessage1Click() override;
    void StatusClick() override;
    void PopupDialClick() override;
    void PopupHangClick() override;
    void About1Click() override;
    void Help1Click() override;
    void GatewayClick() override;
    void ReceiveClick() override;
    void Exit1Click() override;

private:
    MainView& view_;
    SettingsFile settings_;
    HelpFilePlace help_;
    TrayMenus menus_;
    GatewayLink link_{*this};
    TrayCommand desktopGatewayCommand_ = TrayCommand::status;
};

// The main window as the rest of the program sees it: its presenter with the gateway link, the
// receive flag and the creation handler that the application runs. Each system's main window
// derives from it and is the presenter's view.
class MainWindowBase : public MainView {
public:
    MainPresenter Presenter;
    GatewayLink& Link = Presenter.link();

    void FormCreate() { Presenter.FormCreate(); }
    bool receiveFlag() const { return Presenter.receive(); }

protected:
    MainWindowBase(SettingsFile settings, HelpFilePlace help)
        : Presenter(*this, std::move(settings), std::move(help)) {}
    ~MainWindowBase() = default;
};

} // namespace quillet
