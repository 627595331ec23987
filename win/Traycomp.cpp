#include "win/Traycomp.h"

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
                                   SetTimer(Handle(), holdTimer, GetDoubleClickTime(), nullptr);
                               else
                                   KillTimer(Handle(), holdTimer);
                           }) {
    CreateHandle(L"TTrayCompWindow", L"", WS_POPUP, 0, RECT{0, 0, 0, 0});
}

// The component answers its own messages; the rest go the system's way, which for a hidden
// window answers 0 as well. Mouse callbacks pass the click hold first.
LRESULT TTrayComp::TUtilityWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TrayCallbackMessage) {
        hold_.Take(lParam);
        return 0;
    }
    if (message == WM_TIMER && wParam == holdTimer) {
        hold_.Flush();
        return 0;
    }
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION || message == WM_TIMER ||
        message == taskbarCreatedMessage()) {
        LRESULT result = 0;
        deliver(message, wParam, lParam, &result);
        return result;
    }
    return DefaultHandler(message, wParam, lParam);
}

void TTrayComp::TUtilityWindow::deliver(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT* result) {
    TMessage record{message, wParam, lParam, 0};
    owner_.OnMessage(record);
    if (result)
        *result = record.Result;
}

TTrayComp::TTrayComp(TTrayShell& application, TShellNotify notify)
    : application_(application), notify_(std::move(notify)), window_(*this) {
    setIcon(CopyIcon(application_.Icon()));
    FIconData.cbSize = NOTIFYICONDATAW_V1_SIZE;
    FIconData.hWnd = window_.Handle();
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
    application_.SetOnMinimize(nullptr);
    application_.SetOnRestore(nullptr);
    if (FTimer)
        KillTimer(window_.Handle(), FTimer);
    setIcon(nullptr);
}

void TTrayComp::setIcon(HICON icon) {
    if (FIcon)
        DestroyIcon(FIcon);
    FIcon = icon;
}

void TTrayComp::installApplicationNotifications() {
    application_.SetOnMinimize([this] { TrayCompMinimize(this); });
    application_.SetOnRestore([this] { TrayCompRestore(this); });
}

void TTrayComp::SetVisible(bool Value) {
    FVisible = Value;
    if (Value) {
        if (!notify_(NIM_ADD, &FIconData)) {
            application_.ShowMessage(L"Cannot Create System Shell Notification Icon",
                                     L"Application Error");
            application_.Terminate();
        }
        SetHide(true);
        installApplicationNotifications();
    } else {
        if (!notify_(NIM_DELETE, &FIconData)) {
            application_.ShowMessage(L"Cannot Remove System Shell Notification Icon",
                                     L"Application Error");
            application_.Terminate();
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
void TTrayComp::SetHint(const std::wstring& Value) {
    if (Value == FHint || Value.size() >= tipCapacity)
        return;
    FHint = Value;
    std::fill(std::begin(FIconData.szTip), std::end(FIconData.szTip), L'\0');
    std::copy_n(Value.begin(), std::min(Value.size(), tipCapacity - 1), FIconData.szTip);
    if (Value.empty())
        FIconData.uFlags &= ~static_cast<UINT>(NIF_TIP);
    else
        FIconData.uFlags |= NIF_TIP;
    Update();
}

void TTrayComp::SetHide(bool Value) {
    FHide = Value;
}

int TTrayComp::GetInterval() const {
    return interval_;
}

void TTrayComp::SetInterval(int Value) {
    interval_ = Value;
    if (FTimer)
        FTimer = SetTimer(window_.Handle(), animationTimer, static_cast<UINT>(interval_), nullptr);
}

bool TTrayComp::GetAnimate() const {
    return animate_;
}

// Without pictures to step through, the timer stays as it is.
void TTrayComp::SetAnimate(bool Value) {
    if (!FIcons)
        return;
    animate_ = Value;
    if (Value && !FTimer)
        FTimer = SetTimer(window_.Handle(), animationTimer, static_cast<UINT>(interval_), nullptr);
    else if (!Value && FTimer) {
        KillTimer(window_.Handle(), FTimer);
        FTimer = 0;
    }
}

void TTrayComp::OnMessage(TMessage& Message) {
    if (Message.Msg == WM_QUERYENDSESSION) {
        Message.Result = 1;
    } else if (Message.Msg == WM_ENDSESSION) {
        EndSession();
    } else if (Message.Msg == TrayCallbackMessage) {
        switch (Message.LParam) {
        case WM_LBUTTONDOWN:
            LButtonDown();
            break;
        case WM_LBUTTONUP:
            LButtonUp();
            break;
        case WM_LBUTTONDBLCLK:
            LButtonDblClick();
            break;
        case WM_RBUTTONDOWN:
            RButtonDown();
            break;
        case WM_RBUTTONUP:
            RButtonUp();
            break;
        case WM_RBUTTONDBLCLK:
            RButtonDblClick();
            break;
        default:
            break;
        }
    } else if (Message.Msg == WM_TIMER && Message.WParam == animationTimer) {
        OnAnimation(this);
    } else if (Message.Msg == taskbarCreatedMessage() && FVisible) {
        // A new taskbar knows no icons: this one goes back in, quietly.
        notify_(NIM_ADD, &FIconData);
    }
}

void TTrayComp::answerMouse(TTrayCompButtonClick action, const TNotifyEvent& event) {
    if (FRestoreOn == action)
        Restore();
    if (FPopupMenuOn == action)
        ShowMenu();
    if (event)
        event(this);
}

void TTrayComp::LButtonDown() {
    answerMouse(arLeftClick, FOnLButtonDown);
}

void TTrayComp::LButtonUp() {
    answerMouse(arLeftClickUp, FOnLButtonUp);
}

void TTrayComp::LButtonDblClick() {
    answerMouse(arLeftDblClick, FOnLButtonDblClick);
}

void TTrayComp::RButtonDown() {
    answerMouse(arRightClick, FOnRButtonDown);
}

void TTrayComp::RButtonUp() {
    answerMouse(arRightClickUp, FOnRButtonUp);
}

void TTrayComp::RButtonDblClick() {
    answerMouse(arRightDblClick, FOnRButtonDblClick);
}

void TTrayComp::EndSession() {
    notify_(NIM_DELETE, &FIconData);
}

void TTrayComp::Minimize() {
    application_.Minimize();
    if (FHide && FVisible)
        ShowWindow(application_.TaskbarWindow(), SW_HIDE);
    if (FOnMinimize)
        FOnMinimize(this);
}

void TTrayComp::Restore() {
    application_.Restore();
    if (FHide && FVisible) {
        ShowWindow(application_.TaskbarWindow(), SW_RESTORE);
        SetForegroundWindow(application_.TaskbarWindow());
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
    POINT at{};
    GetCursorPos(&at);
    TrackPopupMenu(FPopupMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0,
                   application_.TaskbarWindow(), nullptr);
}

// The index is not checked: one outside the list leaves the icon without a picture.
void TTrayComp::SetIconIndex(int Value) {
    FIconIndex = Value;
    if (FIcons)
        setIcon(FIcons->GetIcon(Value));
    Update();
}

void TTrayComp::OnAnimation(void*) {
    if (!FIcons)
        return;
    FIconIndex = FIconIndex + 1 < FIcons->Count() ? FIconIndex + 1 : 0;
    SetIconIndex(FIconIndex);
    Update();
}

void TTrayComp::SetDefaultIcon() {
    setIcon(CopyIcon(application_.Icon()));
    Update();
}

void TTrayComp::Loaded() {
    setIcon(FIcons ? FIcons->GetIcon(FIconIndex) : CopyIcon(application_.Icon()));
    Update();
}
