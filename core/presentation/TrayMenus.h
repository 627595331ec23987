#pragma once

#include "core/presentation/TrayPictures.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quillet {

// What an item of the tray's menus does; each runs one handler of TrayCommandHandlers.
enum class TrayCommand : std::uint8_t {
    sendMessage,
    dial,
    hangUp,
    working,
    status,
    about,
    help,
    gateway,
    receive,
    exit,
};

// The handlers of the tray's commands, as the main window names them.
class TrayCommandHandlers {
public:
    virtual void SendMessage1Click() = 0;
    virtual void StatusClick() = 0;
    virtual void PopupDialClick() = 0;
    virtual void PopupHangClick() = 0;
    virtual void About1Click() = 0;
    virtual void Help1Click() = 0;
    virtual void GatewayClick() = 0;
    virtual void ReceiveClick() = 0;
    virtual void Exit1Click() = 0;

protected:
    ~TrayCommandHandlers() = default;
};

// Runs the command's handler ("Working" asks for the gateway's state, as "Status" does).
void runTrayCommand(TrayCommand command, TrayCommandHandlers& handlers);

// One item of a menu, or a separator (no caption).
struct TrayMenuItem {
    TrayCommand command = TrayCommand::sendMessage;
    std::string_view name;    // the item's name in the window's design; empty for the gateway item
    std::string_view caption; // empty: a separator
    std::optional<TrayPicture> picture;
    bool checkable = false;
    bool checked = false;
    std::string_view tip;

    bool separator() const { return caption.empty(); }
};

// The gateway item of the left menu for a gateway state: "Dial" with the online picture while
// the gateway is offline, "Hang up" with the offline picture while it is online, else "Working".
TrayMenuItem gatewayItem(std::uint8_t gatewayState);

// The content and state of the tray's menus: the left one (the mouse's left button), the right
// one, and the one menu that desktops drawing tray menus themselves show. The Receive check is
// the program's receive flag.
class TrayMenus final {
public:
    // "Send Message" and a separator; the gateway item follows, made anew at each opening.
    static std::span<const TrayMenuItem> leftHead();
    // "Status": stands in the left menu until it first opens, and in the desktop's menu.
    static const TrayMenuItem& statusItem();
    std::vector<TrayMenuItem> left(std::uint8_t gatewayState) const;
    std::vector<TrayMenuItem> right() const;
    std::vector<TrayMenuItem> desktop(std::uint8_t gatewayState) const;

    bool receive() const { return receive_; }
    void toggleReceive() { receive_ = !receive_; }

private:
    bool receive_ = true;
};

} // namespace quillet
