#include "win/Main.h"

#include "core/shell/WindowsText.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/Dpi.h"
#include "win/GatewayBox.h"
#include "win/LocalText.h"
#include "win/Send.h"

#include "core/presentation/MainTray.h"
#include "core/presentation/Texts.h"
#include "core/shell/FileUrl.h"

#include <shellapi.h>
#include <windowsx.h>

#include <stdexcept>

TForm1* Form1 = nullptr;

using quillet::TrayCommand;
using quillet::TrayMenuItem;
using quillet::windows_text::narrow;
using quillet::windows_text::widen;
namespace texts = quillet::texts;

namespace {

// A menu item's id is its command's number past this.
constexpr UINT firstCommandId = 100;

UINT idOf(TrayCommand command) {
    return firstCommandId + static_cast<UINT>(command);
}

// The help file lies beside the executable.
quillet::HelpFilePlace helpFilePlace(const TApplication& application) {
    const std::wstring& exe = application.exeName();
    return {
        narrow(exe.substr(0, exe.find_last_of(L"\\/"))), narrow(application.helpFile), {}, '\\'};
}

} // namespace

TForm1::TForm1(TApplication& application)
    : MainWindowBase(application.settingsFile(), helpFilePlace(application)),
      application_(application) {
    // The window's components in their order; the tray icon is added as soon as it is built.
    createTray();
    ImageList.add(quillet::TrayPicture::offline);
    ImageList.add(quillet::TrayPicture::online);
    for (const auto picture : {quillet::TrayPicture::offline, quillet::TrayPicture::online})
        menuPictures_[static_cast<std::size_t>(picture)] =
            makeMenuBitmap(quillet::renderTrayPicture(picture, dpi::trayIconSide()));
    createMenus();
    finishTray();
    // The hidden window itself comes last: nothing before the icon needs it (the icon talks to
    // a window of its own), and making a top-level window is a good part of a start's cost.
    createHandle(L"TForm1", widen(texts::programName), WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 0, 0},
                 nullptr, application_.icon());
}

TForm1::~TForm1() {
    Tray.reset();
}

void TForm1::createTray() {
    Tray = std::make_unique<WinTrayComp>(application_, [this] { return application_.handle(); });
    quillet::designMainTray(*Tray, texts::programName);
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
    for (const auto& item : Presenter.menus().right())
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
    commands_[info.wID] = item.command;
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
    quillet::routeMainTrayMouse(
        *Tray, Presenter, [this] { GoPopupL(); }, [this] { GoPopupR(); });
    Tray->Loaded();
}

void TForm1::GoPopupL() {
    Presenter.leftMenuOpens();
    popUp(PopupL.get());
}

// Only the menu's head stays; the gateway item follows it.
void TForm1::replaceLeftGatewayItem(const TrayMenuItem& item) {
    const int head = static_cast<int>(quillet::TrayMenus::leftHead().size());
    for (int position = GetMenuItemCount(PopupL.get()) - 1; position >= head; --position)
        DeleteMenu(PopupL.get(), static_cast<UINT>(position), MF_BYPOSITION);
    appendItem(PopupL.get(), item, static_cast<UINT>(head));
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

void TForm1::showSendWindow() {
    SndForm->showAndBringToFront();
}

void TForm1::showAbout() {
    AbtForm->show();
}

bool TForm1::fileExists(const std::string& path) const {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The browser opens the help file at the topic.
void TForm1::openHelpFile(const std::string& path, std::string_view topic) {
    const std::wstring url = widen(quillet::windowsFileUrl(path) + "#" + std::string(topic));
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(handle(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        throw std::runtime_error(std::string(texts::cannotOpenHelp) + path);
}

quillet::GatewayHostAnswer TForm1::askGatewayHost(const std::string& current) {
    const std::wstring shown = fromLocalText(current);
    const auto typed =
        InputBox(handle(), widen(texts::setGatewayCaption), widen(texts::setGatewayPrompt), shown);
    if (!typed)
        return {};
    return {true, *typed != shown, toLocalText(*typed)};
}

void TForm1::closeWindow() {
    SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void TForm1::setTrayPicture(int index) {
    Tray->SetIconIndex(index);
}

// Windows' shell draws no tray menu of its own, so the desktop's gateway item has no place here.
void TForm1::showMenuItem(quillet::MenuItemPlace place, const TrayMenuItem& item) {
    switch (place) {
    case quillet::MenuItemPlace::receive:
        CheckMenuItem(PopupR.get(), idOf(item.command),
                      MF_BYCOMMAND | (item.checked ? MF_CHECKED : MF_UNCHECKED));
        return;
    case quillet::MenuItemPlace::leftGateway:
        return replaceLeftGatewayItem(item);
    case quillet::MenuItemPlace::desktopGateway:
        return;
    }
}

quillet::TextSender& TForm1::gatewaySender() {
    return *SndForm;
}

// Menu items carry their command; other ids (none today) are no command of the tray's.
void TForm1::onCommand(HWND, int id, HWND, UINT) {
    if (const auto found = commands_.find(static_cast<UINT>(id)); found != commands_.end())
        quillet::runTrayCommand(found->second, Presenter);
}

// A save that fails throws, and the program keeps running.
void TForm1::onClose(HWND) {
    Presenter.FormClose();
    application_.terminate();
}

BOOL TForm1::onQueryEndSession(HWND) {
    return TRUE;
}

void TForm1::onEndSession(HWND, BOOL ending) {
    if (ending)
        application_.endSession();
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
