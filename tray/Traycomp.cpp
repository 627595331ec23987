#include "tray/Traycomp.h"
#include "core/presentation/Texts.h"
#include "tray/QtText.h"

#include <QCursor>

#include <algorithm>
#include <cstring>

namespace quillet {

namespace {

constexpr std::uint32_t iconDataSize = 88;
constexpr int defaultInterval = 1000;
constexpr qsizetype tipCapacity = sizeof(TNotifyIconData::szTip);

} // namespace

TTrayComp::TTrayComp(QObject* owner, ApplicationShell& application, NotifyIconService& service,
                     bool designing)
    : QObject(owner), application_(application), service_(service), designing_(designing),
      self_(std::make_shared<TTrayComp*>(this)) {
    FHint.clear();
    FTimer = std::make_unique<QTimer>();
    FIconIndex = 0;
    FIcon = application_.icon();
    FRestoreOn = arLeftDblClick;
    FPopupMenuOn = arNone;
    FVisible = false;
    FHide = true;
    FTimer->stop();
    connect(FTimer.get(), &QTimer::timeout, this, &TTrayComp::timerTick);
    FTimer->setInterval(defaultInterval);

    if (designing_)
        return;
    FIconData = TNotifyIconData{};
    FIconData.cbSize = iconDataSize;
    window_ =
        std::make_unique<UtilityWindow>([this](TMessage& message) { windowRoutine(message); });
    FIconData.hWnd = window_.get();
    FIconData.uID = reinterpret_cast<std::uintptr_t>(this);
    FIconData.hIcon = FIcon;
    FIconData.uFlags = NIF_MESSAGE | NIF_ICON;
    FIconData.uCallbackMessage = TrayCallbackMessage;
    installApplicationNotifications();
    // The icon is not added yet, so this modify is refused; the service ignores it.
    Update();
}

TTrayComp::~TTrayComp() {
    self_.reset();
    if (!designing_)
        service_.remove(FIconData);
}

void TTrayComp::installApplicationNotifications() {
    const std::weak_ptr<TTrayComp*> weak = self_;
    application_.setOnMinimize([weak](QObject* sender) {
        if (const auto self = weak.lock())
            (*self)->TrayCompMinimize(sender);
    });
    application_.setOnRestore([weak](QObject* sender) {
        if (const auto self = weak.lock())
            (*self)->TrayCompRestore(sender);
    });
}

void TTrayComp::reportRefusal(std::string_view text) {
    application_.showMessageBox(qtText(text), qtText(texts::applicationError));
    application_.terminate();
}

void TTrayComp::SetVisible(bool value) {
    FVisible = value;
    if (designing_)
        return;
    if (value) {
        if (!service_.add(FIconData))
            reportRefusal(texts::cannotCreateIcon);
        SetHide(true);
        installApplicationNotifications();
    } else {
        if (!service_.remove(FIconData))
            reportRefusal(texts::cannotRemoveIcon);
        SetHide(false);
    }
}

void TTrayComp::TrayCompMinimize(QObject*) {
    Minimize();
}

void TTrayComp::TrayCompRestore(QObject*) {
    Restore();
}

void TTrayComp::SetHint(const QString& value) {
    const QByteArray bytes = value.toLocal8Bit();
    if (value == FHint || bytes.size() >= tipCapacity)
        return;
    FHint = value;
    std::memset(FIconData.szTip, 0, sizeof FIconData.szTip);
    std::memcpy(FIconData.szTip, bytes.constData(),
                static_cast<std::size_t>(std::min(bytes.size(), tipCapacity - 1)));
    if (value.isEmpty())
        FIconData.uFlags &= ~NIF_TIP;
    else
        FIconData.uFlags |= NIF_TIP;
    Update();
}

void TTrayComp::SetHide(bool value) {
    FHide = value;
}

int TTrayComp::GetInterval() const {
    return FTimer->interval();
}

void TTrayComp::SetInterval(int value) {
    FTimer->setInterval(value);
}

bool TTrayComp::GetAnimate() const {
    return FTimer->isActive();
}

void TTrayComp::SetAnimate(bool value) {
    if (!FIcons)
        return;
    if (value)
        FTimer->start();
    else
        FTimer->stop();
}

void TTrayComp::windowRoutine(TMessage& message) {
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
        EndSession();
    } else if (message.Msg == FIconData.uCallbackMessage) {
        dispatchTrayMouse(*this, message.LParam);
    }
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

void TTrayComp::EndSession() {
    // Only the hidden window calls this, and a designing component has none; the test keeps a
    // direct call from reaching the desktop as well.
    if (designing_)
        return;
    service_.remove(FIconData);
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
    service_.modify(FIconData);
}

void TTrayComp::ShowMenu() {
    if (!FPopupMenu)
        return;
    const QPoint cursor = QCursor::pos();
    FPopupMenu->exec(cursor);
}

void TTrayComp::SetIconIndex(int value) {
    if (designing_)
        return;
    FIconIndex = value;
    if (FIcons)
        FIcon = FIcons->getIcon(value);
    Update();
}

void TTrayComp::timerTick() {
    OnAnimation(FTimer.get());
}

void TTrayComp::OnAnimation(QObject*) {
    // The list went away while the animation ran: there is nothing left to step through.
    if (!FIcons) {
        FTimer->stop();
        return;
    }
    const int count = FIcons->count();
    if (FIconIndex + 1 < count)
        ++FIconIndex;
    else
        FIconIndex = 0;
    SetIconIndex(FIconIndex);
    Update();
}

void TTrayComp::SetDefaultIcon() {
    FIcon = application_.icon();
    Update();
}

void TTrayComp::Loaded() {
    if (FIcons)
        FIcon = FIcons->getIcon(FIconIndex);
    else
        FIcon = application_.icon();
    Update();
}

} // namespace quillet
