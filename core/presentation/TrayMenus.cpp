/*
 * Builds the tray menus' items from fixed parts and hands a chosen command to its handler. The
 * gateway item is made from the state passed in at each call, and the receive flag is the one
 * piece of state the menus keep. Each list is returned by value as a snapshot, so a changed
 * gateway state or flag shows once the caller asks for the list again.
 */
#include "core/presentation/TrayMenus.h"

#include "core/gateway/GatewayLink.h"
#include "core/presentation/Texts.h"

namespace quillet {

namespace {

TrayMenuItem itemOf(TrayCommand command, std::string_view name, std::string_view caption,
                    std::optional<TrayPicture> picture = {}) {
    TrayMenuItem item;
    item.command = command;
    item.name = name;
    item.caption = caption;
    item.picture = picture;
    return item;
}

// The empty caption is what makes it a separator; its command is still the default sendMessage, so
// a caller must test separator() before running it. It stands before leftItems, which copies it.
const TrayMenuItem separator{};

const TrayMenuItem leftItems[] = {
    itemOf(TrayCommand::sendMessage, "SendMessage1", texts::sendMessage),
    separator,
};

const TrayMenuItem status = [] {
    TrayMenuItem item = itemOf(TrayCommand::status, "Status", texts::status);
    item.tip = texts::statusTip;
    return item;
}();

} // namespace

void runTrayCommand(TrayCommand command, TrayCommandHandlers& handlers) {
    // There is no default case, so a compiler can warn when a new command lacks one; a value
    // outside the enumeration runs nothing.
    switch (command) {
    case TrayCommand::sendMessage:
        return handlers.SendMessage1Click();
    case TrayCommand::dial:
        return handlers.PopupDialClick();
    case TrayCommand::hangUp:
        return handlers.PopupHangClick();
    case TrayCommand::working:
    case TrayCommand::status:
        return handlers.StatusClick();
    case TrayCommand::about:
        return handlers.About1Click();
    case TrayCommand::help:
        return handlers.Help1Click();
    case TrayCommand::gateway:
        return handlers.GatewayClick();
    case TrayCommand::receive:
        return handlers.ReceiveClick();
    case TrayCommand::exit:
        return handlers.Exit1Click();
    }
}

TrayMenuItem gatewayItem(std::uint8_t gatewayState) {
    switch (gatewayState) {
    case gateway_state::offline:
        return itemOf(TrayCommand::dial, {}, texts::dial, TrayPicture::online);
    case gateway_state::online:
        return itemOf(TrayCommand::hangUp, {}, texts::hangUp, TrayPicture::offline);
    default:
        return itemOf(TrayCommand::working, {}, texts::working);
    }
}

std::span<const TrayMenuItem> TrayMenus::leftHead() {
    return leftItems;
}

const TrayMenuItem& TrayMenus::statusItem() {
    return status;
}

std::vector<TrayMenuItem> TrayMenus::left(std::uint8_t gatewayState) const {
    std::vector<TrayMenuItem> items(leftHead().begin(), leftHead().end());
    items.push_back(gatewayItem(gatewayState));
    return items;
}

std::vector<TrayMenuItem> TrayMenus::right() const {
    TrayMenuItem receive = itemOf(TrayCommand::receive, "Receive", texts::receive);
    receive.checkable = true;
    // The mark is copied here, so a later toggleReceive() does not reach a list already handed
    // out.
    receive.checked = receive_;
    return {
        itemOf(TrayCommand::about, "About1", texts::about),
        itemOf(TrayCommand::help, "Help1", texts::help),
        itemOf(TrayCommand::gateway, "Gateway", texts::gateway),
        receive,
        itemOf(TrayCommand::exit, "Exit1", texts::exit),
    };
}

// Every command of both menus, and "Status" for the double click that such desktops may not
// report.
std::vector<TrayMenuItem> TrayMenus::desktop(std::uint8_t gatewayState) const {
    // With the gateway offline this gives ten items: Send Message, separator, Dial, Status,
    // separator, About, Help, Gateway, Receive, Exit.
    std::vector<TrayMenuItem> items = left(gatewayState);
    items.push_back(status);
    items.push_back(separator);
    const auto rest = right();
    items.insert(items.end(), rest.begin(), rest.end());
    return items;
}

} // namespace quillet
