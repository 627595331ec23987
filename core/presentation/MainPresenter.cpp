/*
 * Answers the tray's commands by passing them on to the gateway link, the view or the receive
 * flag. The gateway address lives in `link_` from FormCreate(), which loads it, to FormClose(),
 * which writes it back, so GatewayClick() alone saves nothing. The gateway item is worked out from
 * the link's state at each showing.
 */
#include "core/presentation/MainPresenter.h"

#include "core/presentation/Texts.h"
#include "core/settings/GatewaySettings.h"
#include "core/shell/InstalledFile.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace quillet {

MainPresenter::MainPresenter(MainView& view, SettingsFile settings, HelpFilePlace help)
    : view_(view), settings_(std::move(settings)), help_(std::move(help)) {}

void MainPresenter::FormCreate() {
    link_.SetGatewayHost(loadGatewayHost(settings_));
}

void MainPresenter::FormClose() {
    saveGatewayHost(settings_, link_.GatewayHost());
}

void MainPresenter::leftMenuOpens() {
    view_.showMenuItem(MenuItemPlace::leftGateway, gatewayItem(link_.GatewayState()));
}

void MainPresenter::desktopMenuOpens() {
    const TrayMenuItem item = gatewayItem(link_.GatewayState());
    desktopGatewayCommand_ = item.command;
    view_.showMenuItem(MenuItemPlace::desktopGateway, item);
}

void MainPresenter::runDesktopGatewayItem() {
    runTrayCommand(desktopGatewayCommand_, *this);
}

void MainPresenter::SetIconIndex(int index) {
    view_.setTrayPicture(index);
    desktopMenuOpens();
}

void MainPresenter::SendMessage1Click() {
    view_.showSendWindow();
}

void MainPresenter::StatusClick() {
    link_.Status(view_.gatewaySender());
}

void MainPresenter::PopupDialClick() {
    link_.Dial(view_.gatewaySender());
    // Shown anew here too, so the item does not depend on the request having changed the icon.
    desktopMenuOpens();
}

void MainPresenter::PopupHangClick() {
    link_.HangUp(view_.gatewaySender());
    desktopMenuOpens();
}

void MainPresenter::About1Click() {
    view_.showAbout();
}

void MainPresenter::Help1Click() {
    const auto exists = [this](const std::string& path) { return view_.fileExists(path); };
    // The path found may still name a missing file, hence the second check below. It runs after
    // the separators are replaced, so it tests the very path that the error shows or the view
    // opens.
    std::string path = installedFilePath(help_.executableFolder, help_.name,
                                         help_.dataFolderFromExecutable, exists);
    std::ranges::replace(path, '/', help_.separator);
    if (!exists(path))
        throw std::runtime_error(std::string(texts::cannotFindHelp) + path);
    view_.openHelpFile(path, texts::helpTopic);
}

// An address left as it was keeps its bytes, also those that the field could not show.
void MainPresenter::GatewayClick() {
    GatewayHostAnswer answer = view_.askGatewayHost(link_.GatewayHost());
    if (answer.accepted && answer.edited)
        link_.SetGatewayHost(std::move(answer.host));
}

void MainPresenter::ReceiveClick() {
    // Toggled before right() is read, so the item shown carries the new state.
    menus_.toggleReceive();
    for (const TrayMenuItem& item : menus_.right())
        if (item.command == TrayCommand::receive)
            view_.showMenuItem(MenuItemPlace::receive, item);
}

void MainPresenter::Exit1Click() {
    view_.closeWindow();
}

} // namespace quillet
