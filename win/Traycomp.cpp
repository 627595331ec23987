#include "win/Traycomp.h"

#include "core/shell/WindowsText.h"

#include <algorithm>

namespace {
constexpr UINT_PTR animationTimer = 1;
constexpr UINT_PTR holdTimer = 2;
// Asks the icon's window to make the window that hears the system's announcements.
constexpr UINT makeBroadcastWindowMessage = WM_APP + 1;

UINT taskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}
} // namespace

WinTrayPlatform::TUtilityWindow::TUtilityWindow(WinTrayPlatform& owner)
    : owner_(owner),
      hold_([this](std::intptr_t mouse) { owner_.deliver(quillet::TrayCallbackMessage, 0, mouse); },
            [this](bool run) {
                if (run)
                    SetTimer(handle(), holdTimer, GetDoubleClickTime(), nullptr);
                else
                    KillTimer(handle(), holdTimer);
            }) {
    createHandle(L"TTrayCompWindow", L"", 0, 0, RECT{0, 0, 0, 0}, HWND_MESSAGE);
}

// Mouse callbacks pass the click hold first; the rest go the system's way.
LRESULT WinTrayPlatform::TUtilityWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == quillet::TrayCallbackMessage) {
        const auto outcome =
            keys_.take(lParam, wParam, GetTickCount(), GetDoubleClickTime(), owner_.version4_);
        if (outcome.mouse)
            hold_.take(*outcome.mouse);
        if (outcome.key)
            keyClick(*outcome.key);
        return 0;
    }
    if (message == makeBroadcastWindowMessage) {
        if (!owner_.broadcastWindow_)
            owner_.broadcastWindow_ = std::make_unique<TBroadcastWindow>(owner_);
        return 0;
    }
    if (message == WM_TIMER) {
        if (wParam == holdTimer)
            hold_.flush();
        else if (wParam == animationTimer && owner_.component_)
            owner_.component_->OnAnimation(owner_.component_);
        return 0;
    }
    return defaultHandler(message, wParam, lParam);
}

// A click made with the keyboard is whole at once: a press held for a double click goes first.
void WinTrayPlatform::TUtilityWindow::keyClick(const TrayKeys::Click& click) {
    hold_.flush();
    owner_.keyClick_ = click.anchor;
    owner_.deliver(quillet::TrayCallbackMessage, 0, click.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN);
    owner_.deliver(quillet::TrayCallbackMessage, 0, click.right ? WM_RBUTTONUP : WM_LBUTTONUP);
    owner_.keyClick_.reset();
}

WinTrayPlatform::TBroadcastWindow::TBroadcastWindow(WinTrayPlatform& owner) : owner_(owner) {
    createHandle(L"TTrayCompBroadcastWindow", L"", WS_POPUP, 0, RECT{0, 0, 0, 0});
    // An elevated copy hears nothing from the shell, which runs with less integrity, unless it
    // lets the taskbar's announcement through; without it the icon would not come back.
    ChangeWindowMessageFilterEx(handle(), taskbarCreatedMessage(), MSGFLT_ALLOW, nullptr);
}

// The component answers the session's questions; the rest go the system's way, which for a
// hidden window answers 0 as well.
LRESULT WinTrayPlatform::TBroadcastWindow::windowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == taskbarCreatedMessage()) {
        if (owner_.component_)
            owner_.component_->NotificationAreaRestarted();
        return 0;
    }
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION)
        return owner_.deliver(message, wParam, lParam);
    return defaultHandler(message, wParam, lParam);
}

LRESULT WinTrayPlatform::deliver(UINT message, WPARAM wParam, LPARAM lParam) {
    TMessage record{message, wParam, lParam, 0};
    if (component_)
        component_->WindowRoutine(record);
    return record.Result;
}

WinTrayPlatform::WinTrayPlatform(ShellNotify notify, std::function<HWND()> menuOwner)
    : notify_(std::move(notify)), menuOwner_(std::move(menuOwner)), window_(*this) {}

WinTrayPlatform::~WinTrayPlatform() {
    runClock(false, 0);
}

// Large enough for the callbacks' version; the tooltip is the component's, widened.
NOTIFYICONDATAW WinTrayPlatform::shellRecord(const quillet::TrayIconRecord& record) const {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V3_SIZE;
    data.hWnd = window_.handle();
    data.uID = static_cast<UINT>(record.uID);
    data.uFlags = record.uFlags;
    data.uCallbackMessage = record.uCallbackMessage;
    data.hIcon = iconHandleOf(record.hIcon);
    const std::wstring tip = quillet::windows_text::widen(record.szTip);
    std::copy_n(tip.begin(), std::min(tip.size(), std::size(data.szTip) - 1), data.szTip);
    data.uVersion = NOTIFYICON_VERSION_4;
    return data;
}

void WinTrayPlatform::attach(quillet::TTrayComp* component) {
    component_ = component;
}

// Version 4 of the callbacks tells when the icon is chosen from the keyboard; a shell that does
// not know it keeps sending mouse actions alone.
bool WinTrayPlatform::addIcon(const quillet::TrayIconRecord& record) {
    NOTIFYICONDATAW data = shellRecord(record);
    const bool added = notify_(NIM_ADD, &data);
    if (added)
        version4_ = notify_(NIM_SETVERSION, &data);
    // The first top-level window of a process costs a good part of its start; this one is made
    // once the message loop runs, after the start's other windows, so that the icon does not
    // wait for it. (Made at once after the add, under Wine it now and then left the docked icon
    // deaf to clicks.)
    if (!broadcastWindow_)
        PostMessageW(window_.handle(), makeBroadcastWindowMessage, 0, 0);
    return added;
}

bool WinTrayPlatform::modifyIcon(const quillet::TrayIconRecord& record) {
    NOTIFYICONDATAW data = shellRecord(record);
    return notify_(NIM_MODIFY, &data);
}

bool WinTrayPlatform::removeIcon(const quillet::TrayIconRecord& record) {
    NOTIFYICONDATAW data = shellRecord(record);
    return notify_(NIM_DELETE, &data);
}

void WinTrayPlatform::runClock(bool running, int interval) {
    if (running)
        SetTimer(window_.handle(), animationTimer, static_cast<UINT>(interval), nullptr);
    else if (clockRunning_)
        KillTimer(window_.handle(), animationTimer);
    clockRunning_ = running;
}

POINT WinTrayPlatform::menuAnchor() const {
    if (keyClick_ && *keyClick_)
        return **keyClick_;
    POINT at{};
    GetCursorPos(&at);
    return at;
}

void WinTrayPlatform::menuClosed() {
    if (keyClick_ && component_) {
        NOTIFYICONDATAW data = shellRecord(component_->IconData());
        notify_(NIM_SETFOCUS, &data);
    }
}

void WinTrayPlatform::popUpMenu() {
    if (!menu_)
        return;
    const POINT at = menuAnchor();
    TrackPopupMenu(menu_, TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, 0, menuOwner_(), nullptr);
}
