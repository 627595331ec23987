#include "win/Main.h"

#include "core/shell/WindowsText.h"
#include "win/About.h"
#include "win/Application.h"
#include "win/GatewayBox.h"
#include "win/Send.h"

#include "core/settings/GatewaySettings.h"
#include "core/shell/FileUrl.h"

#include <shellapi.h>

#include <stdexcept>

TForm1* Form1 = nullptr;

TForm1::TForm1() {
    Form1 = this;
    createHandle(L"TForm1", L"Quillet", WS_OVERLAPPEDWINDOW, 0, RECT{0, 0, 0, 0}, nullptr,
                 Application->icon());
    // The window's components in their order; the tray icon is added as soon as it is built.
    createTray();
    createMenus();
    ImageList.add(::offlinePicture());
    ImageList.add(::onlinePicture());
    dialPicture_ = makeMenuBitmap(ImageList.picture(1));
    hangUpPicture_ = makeMenuBitmap(ImageList.picture(0));
    finishTray();
}

TForm1::~TForm1() {
    Tray.reset();
    DestroyMenu(PopupL);
    DestroyMenu(PopupR);
    DeleteObject(dialPicture_);
    DeleteObject(hangUpPicture_);
}

void TForm1::createTray() {
    Tray = std::make_unique<TTrayComp>(*Application);
    Tray->SetVisible(true);
    Tray->SetHint(L"Quillet");
    Tray->SetHide(true);
    Tray->SetRestoreOn(arNone);
    Tray->SetPopupMenuOn(arNone);
}

void TForm1::createMenus() {
    PopupL = CreatePopupMenu();
    // The gateway item's picture stands where a check mark would, as in the menus of the shell.
    MENUINFO style{};
    style.cbSize = sizeof style;
    style.fMask = MIM_STYLE;
    style.dwStyle = MNS_CHECKORBMP;
    SetMenuInfo(PopupL, &style);
    AppendMenuW(PopupL, MF_STRING, SendMessage1Id, L"Send Message");
    AppendMenuW(PopupL, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(PopupL, MF_STRING, StatusId, L"Status");

    PopupR = CreatePopupMenu();
    AppendMenuW(PopupR, MF_STRING, About1Id, L"About");
    AppendMenuW(PopupR, MF_STRING, Help1Id, L"Help");
    AppendMenuW(PopupR, MF_STRING, GatewayId, L"Gateway");
    AppendMenuW(PopupR, MF_STRING | MF_CHECKED, ReceiveId, L"Receive");
    AppendMenuW(PopupR, MF_STRING, Exit1Id, L"Exit");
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
    Link.GatewayHost = quillet::loadGatewayHost(Application->settingsFile());
}

void TForm1::FormClose() {
    quillet::saveGatewayHost(Application->settingsFile(), Link.GatewayHost);
}

bool TForm1::ReceiveFlag() const {
    return GetMenuState(PopupR, ReceiveId, MF_BYCOMMAND) & MF_CHECKED;
}

void TForm1::SetIconIndex(int index) {
    Tray->SetIconIndex(index);
}

// Only "Send Message" and the separator stay; the gateway item is made anew from the state.
void TForm1::GoPopupL() {
    for (int position = GetMenuItemCount(PopupL) - 1; position >= 2; --position)
        DeleteMenu(PopupL, static_cast<UINT>(position), MF_BYPOSITION);
    addGatewayItem();
    popUp(PopupL);
}

void TForm1::addGatewayItem() {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_BITMAP;
    switch (Link.GatewayState) {
    case 0:
        item.wID = DialId;
        item.dwTypeData = const_cast<wchar_t*>(L"Dial");
        item.hbmpItem = dialPicture_;
        break;
    case 1:
        item.wID = HangUpId;
        item.dwTypeData = const_cast<wchar_t*>(L"Hang up");
        item.hbmpItem = hangUpPicture_;
        break;
    default:
        item.wID = WorkingId;
        item.dwTypeData = const_cast<wchar_t*>(L"Working");
        break;
    }
    InsertMenuItemW(PopupL, 2, TRUE, &item);
}

void TForm1::GoPopupR() {
    popUp(PopupR);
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
        throw std::runtime_error("Cannot find the help file " +
                                 quillet::windows_text::narrow(path));
    const std::wstring url = quillet::windows_text::widen(
        quillet::windowsFileUrl(quillet::windows_text::narrow(path)) + "#Contents");
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(handle(), L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    if (result <= 32)
        throw std::runtime_error("Cannot open the help file " +
                                 quillet::windows_text::narrow(path));
}

void TForm1::ReceiveClick() {
    const bool checked = ReceiveFlag();
    CheckMenuItem(PopupR, ReceiveId, MF_BYCOMMAND | (checked ? MF_UNCHECKED : MF_CHECKED));
}

void TForm1::Exit1Click() {
    SendMessageW(handle(), WM_CLOSE, 0, 0);
}

void TForm1::GatewayClick() {
    Link.GatewayHost = InputBox(L"Set Gateway", L"Enter Gateway IP or Name", Link.GatewayHost);
}

void TForm1::StatusClick() {
    SndForm->SendText("!S", Link.GatewayHost);
}

void TForm1::PopupDialClick() {
    Link.GatewayState = 3;
    SndForm->SendText("!D", Link.GatewayHost);
}

void TForm1::PopupHangClick() {
    Link.GatewayState = 2;
    SndForm->SendText("!H", Link.GatewayHost);
}

void TForm1::runCommand(UINT id) {
    switch (id) {
    case SendMessage1Id:
        SendMessage1Click();
        break;
    case StatusId:
    case WorkingId:
        StatusClick();
        break;
    case DialId:
        PopupDialClick();
        break;
    case HangUpId:
        PopupHangClick();
        break;
    case About1Id:
        About1Click();
        break;
    case Help1Id:
        Help1Click();
        break;
    case GatewayId:
        GatewayClick();
        break;
    case ReceiveId:
        ReceiveClick();
        break;
    case Exit1Id:
        Exit1Click();
        break;
    default:
        break;
    }
}

LRESULT TForm1::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        runCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // A save that fails throws, and the program keeps running.
        FormClose();
        Application->terminate();
        return 0;
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_ENDSESSION:
        if (wParam)
            Application->endSession();
        return 0;
    default:
        return defaultHandler(message, wParam, lParam);
    }
}
