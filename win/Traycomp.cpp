#include "win/Traycomp.h"

#include "win/Dpi.h"

#include <algorithm>

namespace {
constexpr UINT_PTR animationTimer = 1;
constexpr UINT_PTR holdTimer = 2;
constexpr std::size_t tipCapacity = 64; // characters, the terminating zero included

UINT taskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
} // namespace

TTrayComp::TUtilityWindow::TUtilityWindow(TTrayComp& owner)
    : owner_(owner), hold_([this](LPARAM mouse) { deliver(TrayCallbackMessage, 0, mouse); },
                           [this](bool run) {
                               if (run)
                                   SetTimer(handle(), holdTimer, GetDoubleClickTime(), nullptr);
                               else
                                   KillTimer(handle(), holdTimer);
                           }) {
    createHandle(L"TTrayCompWindow", L"", WS_POPUP, 0, RECT{0, 0, 0, 0});
    // An elevated copy hears nothing from the shell, which runs with less integrity, unless it
    // lets the taskbar's announcement through; without it the icon would not come back.
    ChangeWindowMessageFilterEx(handle(), taskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

// The component answers its own messages; the rest go the system's way, which for a hidden
// window answers 0 as well. Mouse callbacks pass the click hold first.
LRESULT TTrayComp::TUtilityWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TrayCallbackMessage) {
        const auto outcome =
            keys_.take(lParam, wParam, GetTickCount(), GetDoubleClickTime(), owner_.version4_);
        if (outcome.mouse)
            hold_.take(*outcome.mouse);
        if (outcome.key)
            keyClick(*outcome.key);
        return 0;
    }
    if (message == WM_TIMER && wParam == holdTimer) {
        hold_.flush();
        return 0;
    }
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION || message == WM_TIMER ||
        message == taskbarCreatedMessage()) {
        LRESULT result = 0;
        deliver(message, wParam, lParam, &result);
        return result;
    }
    return defaultHandler(message, wParam, lParam);
}

// A click made with the keyboard is whole at once: a press held for a double click goes first.
void TTrayComp::TUtilityWindow::keyClick(const TrayKeys::Click& click) {
    hold_.flush();
    owner_.keyClick_ = click.anchor;
    deliver(TrayCallbackMessage, 0, click.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
    deliver(TrayCallbackMessage, 0, click.right ? WM_RBUTTONUP : WM_LBUTTONUP);
    owner_.keyClick_.reset();
}

void TTrayComp::TUtilityWindow::deliver(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT* result) {
    TMessage record{message, wParam, lParam, 0};
    owner_.OnMessage(record);
    if (result)
        *result = record.Result;
}

TTrayComp::TTrayComp(TrayShell& application, ShellNotify notify)
    : application_(application), notify_(std::move(notify)), window_(*this) {
    setIcon(CopyIcon(application_.icon()));
    // Large enough for the callbacks' version.
    FIconData.cbSize = NOTIFYICONDATAW_V3_SIZE;
    FIconData.hWnd = window_.handle();
    FIconData.uID = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(this));
    FIconData.hIcon = FIcon;
    FIconData.uFlags = NIF_MESSAGE | NIF_ICON;
    FIconData.uCallbackMessage = TrayCallbackMessage;
    installApplicationNotifications();
    // Reaches the shell before any add and fails; that is ignored.
    Update();
}

TTrayComp::~TTrayComp() {
    notify_(NIM_DELETE, &FIconData);
    application_.setOnMinimize(nullptr);
    application_.setOnRestore(nullptr);
    if (FTimer)
        KillTimer(window_.handle(), FTimer);
    setIcon(nullptr);
}

void TTrayComp::setIcon(HICON icon) {
    if (FIcon)
        DestroyIcon(FIcon);
    FIcon = icon;
}

// Version 4 of the callbacks tells when the icon is chosen from the keyboard; a shell that does not
// know it keeps sending mouse actions alone.
void TTrayComp::useVersion4() {
    FIconData.uVersion = NOTIFYICON_VERSION_4;
    version4_ = notify_(NIM_SETVERSION, &FIconData);
}

POINT TTrayComp::menuAnchor() const {
    if (keyClick_ && *keyClick_)
        return **keyClick_;
    POINT at{};
    GetCursorPos(&at);
    return at;
}

void TTrayComp::menuClosed() {
    if (keyClick_)
        notify_(NIM_SETFOCUS, &FIconData);
}

void TTrayComp::installApplicationNotifications() {
    application_.setOnMinimize([this] { TrayCompMinimize(this); });
    application_.setOnRestore([this] { TrayCompRestore(this); });
}

void TTrayComp::SetVisible(bool value) {
    FVisible = value;
    if (value) {
        if (notify_(NIM_ADD, &FIconData))
            useVersion4();
        else {
            application_.showMessageBox(L"Cannot Create System Shell Notification Icon",
                                        L"Application Error");
            application_.terminate();
        }
        SetHide(true);
        installApplicationNotifications();
    } else {
        if (!notify_(NIM_DELETE, &FIconData)) {
            application_.showMessageBox(L"Cannot Remove System Shell Notification Icon",
                                        L"Application Error");
            application_.terminate();
        }
        SetHide(false);
    }
}

void TTrayComp::TrayCompMinimize(void*) {
    Minimize();
}

void TTrayComp::TrayCompRestore(void*) {
    Restore();
}

// A hint too long for the tooltip, or the hint it has, changes nothing.
void TTrayComp::SetHint(const std::wstring& value) {
    if (value == FHint || value.size() >= tipCapacity)
        return;
    FHint = value;
    std::fill(std::begin(FIconData.szTip), std::end(FIconData.szTip), L'\0');
    std::copy_n(value.begin(), std::min(value.size(), tipCapacity - 1), FIconData.szTip);
    if (value.empty())
        FIconData.uFlags &= ~static_cast<UINT>(NIF_TIP);
    else
        FIconData.uFlags |= NIF_TIP;
    Update();
}

void TTrayComp::SetHide(bool value) {
    FHide = value;
}

int TTrayComp::GetInterval() const {
    return interval_;
}

void TTrayComp::SetInterval(int value) {
    interval_ = value;
    if (FTimer)
        FTimer = SetTimer(window_.handle(), animationTimer, static_cast<UINT>(interval_), nullptr);
}

bool TTrayComp::GetAnimate() const {
    return animate_;
}

// Without pictures to step through, the timer stays as it is.
void TTrayComp::SetAnimate(bool value) {
    if (!FIcons)
        return;
    animate_ = value;
    if (value && !FTimer)
        FTimer = SetTimer(window_.handle(), animationTimer, static_cast<UINT>(interval_), nullptr);
    else if (!value && FTimer) {
        KillTimer(window_.handle(), FTimer);
        FTimer = 0;
    }
}

void TTrayComp::OnMessage(TMessage& Message) {
    if (Message.Msg == WM_QUERYENDSESSION) {
        Message.Result = 1;
    } else if (Message.Msg == WM_ENDSESSION) {
        // FALSE: another program cancelled the shutdown, and the session goes on with the icon.
        if (Message.WParam)
            EndSession();
    } else if (Message.Msg == TrayCallbackMessage) {
        quillet::dispatchTrayMouse(*this, Message.LParam);
    } else if (Message.Msg == WM_TIMER && Message.WParam == animationTimer) {
        OnAnimation(this);
    } else if (Message.Msg == taskbarCreatedMessage() && FVisible) {
        // A new taskbar knows no icons: this one goes back in, quietly.
        if (notify_(NIM_ADD, &FIconData))
            useVersion4();
    }
}

void TTrayComp::LButtonDown() {
    quillet::answerTrayMouse(*this, arLeftClick, FOnLButtonDown);
}

void TTrayComp::LButtonUp() {
    quillet::answerTrayMouse(*this, arLeftClickUp, FOnLButtonUp);
}

void TTrayComp::LButtonDblClick() {
    quillet::answerTrayMouse(*this, arLeftDblClick, FOnLButtonDblClick);
}

void TTrayComp::RButtonDown() {
    quillet::answerTrayMouse(*this, arRightClick, FOnRButtonDown);
}

void TTrayComp::RButtonUp() {
    quillet::answerTrayMouse(*this, arRightClickUp, FOnRButtonUp);
}

void TTrayComp::RButtonDblClick() {
    quillet::answerTrayMouse(*this, arRightDblClick, FOnRButtonDblClick);
}

void TTrayComp::EndSession() {
    notify_(NIM_DELETE, &FIconData);
}

void TTrayComp::Minimize() {
    application_.minimize();
    if (FHide && FVisible)
        ShowWindow(application_.taskbarWindow(), SW_HIDE);
    if (FOnMinimize)
        FOnMinimize(this);
}

void TTrayComp::Restore() {
    application_.restore();
    if (FHide && FVisible) {
        ShowWindow(application_.taskbarWindow(), SW_RESTORE);
        SetForegroundWindow(application_.taskbarWindow());
    }
    if (FOnRestore)
        FOnRestore(this);
}

void TTrayComp::Update() {
    FIconData.hIcon = FIcon;
    notify_(NIM_MODIFY, &FIconData);
}

void TTrayComp::ShowMenu() {
    if (!FPopupMenu)
        return;
    const POINT at = menuAnchor();
    TrackPopupMenu(FPopupMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   application_.taskbarWindow(), nullptr);
}

// The index is not checked: one outside the list leaves the icon without a picture.
void TTrayComp::SetIconIndex(int value) {
    FIconIndex = value;
    if (FIcons)
        setIcon(FIcons->getIcon(value, dpi::trayIconSide()));
    Update();
}

void TTrayComp::OnAnimation(void*) {
    if (!FIcons)
        return;
    FIconIndex = FIconIndex + 1 < FIcons->count() ? FIconIndex + 1 : 0;
    SetIconIndex(FIconIndex);
    Update();
}

void TTrayComp::SetDefaultIcon() {
    setIcon(CopyIcon(application_.icon()));
    Update();
}

void TTrayComp::Loaded() {
    setIcon(FIcons ? FIcons->getIcon(FIconIndex, dpi::trayIconSide())
                   : CopyIcon(application_.icon()));
    Update();
}
