#include "win/Main.h"

#include "core/shell/WindowsText.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/Dpi.h"
#include "win/GatewayBox.h"
#include "win/Send.h"

#include "core/presentation/Texts.h"
#include "core/settings/GatewaySettings.h"
#include "core/shell/FileUrl.h"

#include <shellapi.h>
#include <windowsx.h>

#include <stdexcept>

TForm1* Form1 = nullptr;

using quillet::TrayCommand;
using quillet::TrayMenuItem;
using quillet::windows_text::widen;
namespace texts = quillet::texts;

namespace {

// A menu item's id is its command's number past this.
constexpr UINT firstCommandId = 100;

UINT idOf(TrayCommand command) {
    return firstCommandId + static_cast<UINT>(command);
}

} // namespace

TForm1::TForm1() {
    Form1 = this;
    createHandle(L"TForm1", widen(texts::programName), WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 0, 0},
                 nullptr, Application->icon());
    // The window's components in their order; the tray icon is added as soon as it is built.
    createTray();
    ImageList.add(quillet::TrayPicture::offline);
    ImageList.add(quillet::TrayPicture::online);
    for (const auto picture : {quillet::TrayPicture::offline, quillet::TrayPicture::online})
        menuPictures_[static_cast<std::size_t>(picture)] =
            makeMenuBitmap(quillet::renderTrayPicture(picture, dpi::trayIconSide()));
    createMenus();
    finishTray();
}

TForm1::~TForm1() {
    Tray.reset();
}

void TForm1::createTray() {
    Tray = std::make_unique<WinTrayComp>(*Application, [] { return Application->handle(); });
    Tray->SetVisible(true);
    Tray->SetHint(std::string(texts::programName));
    Tray->SetHide(true);
    Tray->SetRestoreOn(arNone);
    Tray->SetPopupMenuOn(arNone);
}

void TForm1::createMenus() {
    PopupL.reset(CreatePopupMenu());
    // The gateway item's picture stands where a check mark would, as in the menus of the shell.
    MENUINFO style{};
    style.cbSize = sizeof style;
    style.fMask = MIM_STYLE;
    style.dwStyle = MNS_CHECKORBMP;
    SetMenuInfo(PopupL.get(), &style);
    UINT position = 0;
    for (const auto& item : quillet::TrayMenus::leftHead())
        appendItem(PopupL.get(), item, position++);
    appendItem(PopupL.get(), quillet::TrayMenus::statusItem(), position);

    PopupR.reset(CreatePopupMenu());
    position = 0;
    for (const auto& item : Menus.right())
        appendItem(PopupR.get(), item, position++);
}

// An item of the menu model at `position`; its id names its command.
void TForm1::appendItem(HMENU menu, const TrayMenuItem& item, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    if (item.separator()) {
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_SEPARATOR;
        InsertMenuItemW(menu, position, TRUE, &info);
        return;
    }
    const std::wstring caption = widen(item.caption);
    info.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
    info.wID = idOf(item.command);
    info.dwTypeData = const_cast<wchar_t*>(caption.c_str());
    info.fState = item.checked ? MFS_CHECKED : MFS_UNCHECKED;
    info.hbmpItem =
        item.picture ? menuPictures_[static_cast<std::size_t>(*item.picture)].get() : nullptr;
    InsertMenuItemW(menu, position, TRUE, &info);
}

// What refers to other components is set once they all exist; then the icon shows its first
// picture.
void TForm1::finishTray() {
    Tray->SetIcons(&ImageList);
    Tray->SetOnLButtonDblClick([this](void*) { StatusClick(); });
    Tray->SetOnLButtonDown([this](void*) { GoPopupL(); });
    Tray->SetOnRButtonDblClick([this](void*) { Exit1Click(); });
    Tray->SetOnRButtonDown([this](void*) { GoPopupR(); });
    Tray->Loaded();
}

void TForm1::FormCreate() {
    Link.SetGatewayHost(quillet::loadGatewayHost(Application->settingsFile()));
}

void TForm1::FormClose() {
    quillet::saveGatewayHost(Application->settingsFile(), Link.GatewayHost());
}

bool TForm1::ReceiveFlag() const {
    return Menus.receive();
}

void TForm1::SetIconIndex(int index) {
    Tray->SetIconIndex(index);
}

// Only the menu's head stays; the gateway item is made anew from the state.
void TForm1::GoPopupL() {
    const int head = static_cast<int>(quillet::TrayMenus::leftHead().size());
    for (int position = GetMenuItemCount(PopupL.get()) - 1; position >= head; --position)
        DeleteMenu(PopupL.get(), static_cast<UINT>(position), MF_BYPOSITION);
    addGatewayItem();
    popUp(PopupL.get());
}

void TForm1::addGatewayItem() {
    appendItem(PopupL.get(), quillet::gatewayItem(Link.GatewayState()),
               static_cast<UINT>(quillet::TrayMenus::leftHead().size()));
}

void TForm1::GoPopupR() {
    popUp(PopupR.get());
}

// The menu closes when the user clicks elsewhere only while this window is in the foreground, and
// the null message afterwards lets a second opening work at once.
void TForm1::popUp(HMENU menu) {
    const POINT at = Tray->menuAnchor();
    SetForegroundWindow(handle());
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, handle(), nullptr);
    PostMessageW(handle(), WM_NULL, 0, 0);
    Tray->menuClosed();
}

void TForm1::SendMessage1Click() {
    SndForm->showAndBringToFront();
}

void TForm1::About1Click() {
    AbtForm->show();
}

// The help file lies beside the executable; the browser opens it at its contents.
void TForm1::Help1Click() {
    const std::wstring path = Application->exeFolder() + Application->helpFile;
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        throw std::runtime_error(std::string(texts::cannotFindHelp) +
                                 quillet::windows_text::narrow(path));
    const std::wstring url =
        quillet::windows_text::widen(quillet::windowsFileUrl(quillet::windows_text::narrow(path)) +
                                     "#" + std::string(texts::helpTopic));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(handle(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        throw std::runtime_error(std::string(texts::cannotOpenHelp) +
                                 quillet::windows_text::narrow(path));
}

void TForm1::ReceiveClick() {
    Menus.toggleReceive();
    CheckMenuItem(PopupR.get(), idOf(TrayCommand::receive),
                  MF_BYCOMMAND | (Menus.receive() ? MF_CHECKED : MF_UNCHECKED));
}

void TForm1::Exit1Click() {
    SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void TForm1::GatewayClick() {
    Link.SetGatewayHost(InputBox(widen(texts::setGatewayCaption), widen(texts::setGatewayPrompt),
                                 Link.GatewayHost()));
}

void TForm1::StatusClick() {
    Link.Status(*SndForm);
}

void TForm1::PopupDialClick() {
    Link.Dial(*SndForm);
}

void TForm1::PopupHangClick() {
    Link.HangUp(*SndForm);
}

// Menu items carry their command; other ids (none today) are no command of the tray's.
void TForm1::onCommand(HWND, int id, HWND, UINT) {
    const auto number = static_cast<UINT>(id) - firstCommandId;
    if (static_cast<UINT>(id) >= firstCommandId && number <= static_cast<UINT>(TrayCommand::exit))
        quillet::runTrayCommand(static_cast<TrayCommand>(number), *this);
}

// A save that fails throws, and the program keeps running.
void TForm1::onClose(HWND) {
    FormClose();
    Application->terminate();
}

BOOL TForm1::onQueryEndSession(HWND) {
    return TRUE;
}

void TForm1::onEndSession(HWND, BOOL ending) {
    if (ending)
        Application->endSession();
}

LRESULT TForm1::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = handle();
    switch (message) {
    case WM_COMMAND:
        return HANDLE_WM_COMMAND(window, wParam, lParam, crack(&TForm1::onCommand));
    case WM_CLOSE:
        return HANDLE_WM_CLOSE(window, wParam, lParam, crack(&TForm1::onClose));
    case WM_QUERYENDSESSION:
        return HANDLE_WM_QUERYENDSESSION(window, wParam, lParam, crack(&TForm1::onQueryEndSession));
    case WM_ENDSESSION:
        return HANDLE_WM_ENDSESSION(window, wParam, lParam, crack(&TForm1::onEndSession));
    default:
        return defaultHandler(message, wParam, lParam);
    }
}
