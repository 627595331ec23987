#include "core/shell/Traycomp.h"

#include "core/presentation/Texts.h"

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {
constexpr std::uint32_t iconDataSize = 88;
constexpr std::size_t tipCapacity = sizeof(TrayIconRecord::szTip);
} // namespace

TTrayComp::TTrayComp(ApplicationShell& application, TrayPlatform& platform, bool designing)
    : application_(application), platform_(platform), designing_(designing),
      self_(std::make_shared<TTrayComp*>(this)) {
    FIcon = application_.applicationIcon();
    if (designing_)
        return;
    FIconData.cbSize = iconDataSize;
    FIconData.uID = reinterpret_cast<std::uintptr_t>(this);
    FIconData.hIcon = FIcon;
    FIconData.uFlags = trayFlagMessage | trayFlagIcon;
    FIconData.uCallbackMessage = TrayCallbackMessage;
    platform_.attach(this);
    installApplicationNotifications();
    // The icon is not added yet, so this modify is refused; that is ignored.
    Update();
}

TTrayComp::~TTrayComp() {
    self_.reset();
    if (designing_)
        return;
    platform_.runClock(false, FInterval);
    platform_.attach(nullptr);
    platform_.removeIcon(FIconData);
}

void TTrayComp::installApplicationNotifications() {
    const std::weak_ptr<TTrayComp*> weak = self_;
    application_.setOnMinimize([weak](void* sender) {
        if (const auto self = weak.lock())
            (*self)->TrayCompMinimize(sender);
    });
    application_.setOnRestore([weak](void* sender) {
        if (const auto self = weak.lock())
            (*self)->TrayCompRestore(sender);
    });
}

void TTrayComp::reportRefusal(std::string_view text) {
    application_.showMessageBox(text, texts::applicationError);
    application_.terminate();
}

const TrayIconList* TTrayComp::Icons() const {
    const auto list = FIcons.lock();
    return list ? *list : nullptr;
}

void TTrayComp::SetIcons(const TrayIconList* icons) {
    FIcons = icons ? icons->watch() : std::weak_ptr<const TrayIconList* const>();
}

void TTrayComp::SetVisible(bool value) {
    FVisible = value;
    if (designing_)
        return;
    if (value) {
        if (!platform_.addIcon(FIconData))
            reportRefusal(texts::cannotCreateIcon);
        SetHide(true);
        installApplicationNotifications();
    } else {
        if (!platform_.removeIcon(FIconData))
            reportRefusal(texts::cannotRemoveIcon);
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
void TTrayComp::SetHint(const std::string& value) {
    if (value == FHint || value.size() >= tipCapacity)
        return;
    FHint = value;
    std::memset(FIconData.szTip, 0, sizeof FIconData.szTip);
    std::memcpy(FIconData.szTip, value.data(), value.size());
    if (value.empty())
        FIconData.uFlags &= ~trayFlagTip;
    else
        FIconData.uFlags |= trayFlagTip;
    Update();
}

void TTrayComp::SetHide(bool value) {
    FHide = value;
}

int TTrayComp::GetInterval() const {
    return FInterval;
}

void TTrayComp::SetInterval(int value) {
    FInterval = value;
    runClock();
}

bool TTrayComp::GetAnimate() const {
    return FAnimate;
}

// Without pictures to step through, the clock stays as it is.
void TTrayComp::SetAnimate(bool value) {
    if (!Icons())
        return;
    FAnimate = value;
    runClock();
}

void TTrayComp::runClock() {
    if (!designing_)
        platform_.runClock(FAnimate, FInterval);
}

void TTrayComp::WindowRoutine(TMessage& message) {
    try {
        OnMessage(message);
    } catch (...) {
        message.Result = 0;
        application_.showException(std::current_exception());
    }
}

void TTrayComp::OnMessage(TMessage& message) {
    if (message.Msg == WM_QUERYENDSESSION) {
        message.Result = 1;
    } else if (message.Msg == WM_ENDSESSION) {
        // FALSE: another program called the end off, and the session goes on with the icon.
        if (message.WParam)
            EndSession();
    } else if (message.Msg == FIconData.uCallbackMessage) {
        dispatchTrayMouse(*this, message.LParam);
    }
}

void TTrayComp::NotificationAreaRestarted() {
    if (FVisible && !designing_)
        platform_.addIcon(FIconData);
}

void TTrayComp::LButtonDown() {
    answerTrayMouse(*this, arLeftClick, FOnLButtonDown);
}

void TTrayComp::LButtonUp() {
    answerTrayMouse(*this, arLeftClickUp, FOnLButtonUp);
}

void TTrayComp::LButtonDblClick() {
    answerTrayMouse(*this, arLeftDblClick, FOnLButtonDblClick);
}

void TTrayComp::RButtonDown() {
    answerTrayMouse(*this, arRightClick, FOnRButtonDown);
}

void TTrayComp::RButtonUp() {
    answerTrayMouse(*this, arRightClickUp, FOnRButtonUp);
}

void TTrayComp::RButtonDblClick() {
    answerTrayMouse(*this, arRightDblClick, FOnRButtonDblClick);
}

// Only the hidden window calls this, and a designing component has none; a direct call does not
// reach the desktop either.
void TTrayComp::EndSession() {
    if (!designing_)
        platform_.removeIcon(FIconData);
}

void TTrayComp::Minimize() {
    application_.minimize();
    if (FHide && FVisible)
        application_.showTaskbarWindow(ShowCommand::Hide);
    if (const TNotifyEvent handler = FOnMinimize)
        handler(this);
}

void TTrayComp::Restore() {
    application_.restore();
    if (FHide && FVisible) {
        application_.showTaskbarWindow(ShowCommand::Restore);
        application_.setForegroundTaskbarWindow();
    }
    if (const TNotifyEvent handler = FOnRestore)
        handler(this);
}

void TTrayComp::Update() {
    if (designing_)
        return;
    FIconData.hIcon = FIcon;
    platform_.modifyIcon(FIconData);
}

void TTrayComp::ShowMenu() {
    platform_.popUpMenu();
}

// The index is not checked: one outside the list leaves the icon without a picture. The area is
// told only when the picture changes: a sender repeating a state the icon already shows (a flood
// of gateway replies, say) costs the tray nothing.
void TTrayComp::SetIconIndex(int value) {
    if (designing_)
        return;
    FIconIndex = value;
    if (const TrayIconList* icons = Icons())
        FIcon = icons->picture(value);
    if (FIcon != FIconData.hIcon)
        Update();
}

void TTrayComp::OnAnimation(void*) {
    // The list went away while the animation ran: there is nothing left to step through.
    const TrayIconList* icons = Icons();
    if (!icons) {
        FAnimate = false;
        runClock();
        return;
    }
    FIconIndex = FIconIndex + 1 < icons->count() ? FIconIndex + 1 : 0;
    SetIconIndex(FIconIndex);
    Update();
}

void TTrayComp::SetDefaultIcon() {
    FIcon = application_.applicationIcon();
    Update();
}

void TTrayComp::Loaded() {
    const TrayIconList* icons = Icons();
    FIcon = icons ? icons->picture(FIconIndex) : application_.applicationIcon();
    Update();
}

} // namespace quillet
