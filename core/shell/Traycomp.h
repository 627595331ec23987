#pragma once

#include "core/shell/TrayMessage.h"
#include "core/shell/TrayMouse.h"
#include "core/shell/TrayPorts.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quillet {

// The callback message number of the icon's hidden window.
inline constexpr std::uint32_t TrayCallbackMessage = WM_USER + 100;

// One icon with a tooltip in the notification area. It keeps the icon's picture and tooltip up to
// date, turns mouse actions on it into events, and can restore the application or pop up a menu
// on a chosen action. Every step calls the next through a virtual function, so a derived class
// can replace any of them. The front end gives it the notification area, the hidden window, the
// clock and the menu (TrayPlatform).
class TTrayComp : public TrayMouseHandlers {
public:
    // A designing component only stores its properties: it adds no icon, touches no window and
    // leaves the application's notifications alone.
    TTrayComp(ApplicationShell& application, TrayPlatform& platform, bool designing = false);
    virtual ~TTrayComp();
    TTrayComp(const TTrayComp&) = delete;
    TTrayComp& operator=(const TTrayComp&) = delete;

    const TrayIconRecord& IconData() const { return FIconData; }
    const IconPictureRef& Icon() const { return FIcon; }

    // Properties, in the order a stored form lists them.
    bool Visible() const { return FVisible; }
    const std::string& Hint() const { return FHint; }
    bool Hide() const { return FHide; }
    TTrayCompButtonClick RestoreOn() const { return FRestoreOn; }
    void SetRestoreOn(TTrayCompButtonClick value) { FRestoreOn = value; }
    TTrayCompButtonClick PopupMenuOn() const { return FPopupMenuOn; }
    void SetPopupMenuOn(TTrayCompButtonClick value) { FPopupMenuOn = value; }
    // A list that has been destroyed reads as none.
    const TrayIconList* Icons() const;
    void SetIcons(const TrayIconList* icons);
    std::int32_t IconIndex() const { return FIconIndex; }
    int Interval() const { return GetInterval(); }
    bool Animate() const { return GetAnimate(); }

    void SetOnMinimize(TNotifyEvent handler) { FOnMinimize = std::move(handler); }
    void SetOnRestore(TNotifyEvent handler) { FOnRestore = std::move(handler); }
    void SetOnLButtonDblClick(TNotifyEvent handler) { FOnLButtonDblClick = std::move(handler); }
    void SetOnLButtonDown(TNotifyEvent handler) { FOnLButtonDown = std::move(handler); }
    void SetOnLButtonUp(TNotifyEvent handler) { FOnLButtonUp = std::move(handler); }
    void SetOnRButtonDblClick(TNotifyEvent handler) { FOnRButtonDblClick = std::move(handler); }
    void SetOnRButtonDown(TNotifyEvent handler) { FOnRButtonDown = std::move(handler); }
    void SetOnRButtonUp(TNotifyEvent handler) { FOnRButtonUp = std::move(handler); }

    virtual void SetVisible(bool value);
    virtual void TrayCompMinimize(void* sender);
    virtual void TrayCompRestore(void* sender);
    virtual void SetHint(const std::string& value);
    virtual void SetHide(bool value);
    virtual int GetInterval() const;
    virtual void SetInterval(int value);
    virtual bool GetAnimate() const;
    virtual void SetAnimate(bool value);
    virtual void OnMessage(TMessage& message);
    void LButtonDown() override;
    void LButtonUp() override;
    void LButtonDblClick() override;
    void RButtonDown() override;
    void RButtonUp() override;
    void RButtonDblClick() override;
    virtual void EndSession();
    virtual void Minimize();
    virtual void Restore();
    virtual void Update();
    virtual void ShowMenu();
    virtual void SetIconIndex(int value);
    virtual void OnAnimation(void* sender);
    virtual void SetDefaultIcon();
    // Called once, after a stored form has set all properties of its components.
    virtual void Loaded();

    // The hidden window's routine: OnMessage, whose errors go to the error box and are answered
    // with 0.
    void WindowRoutine(TMessage& message);
    // A restarted notification area knows no icons: a shown icon goes back in, quietly.
    void NotificationAreaRestarted();

protected:
    TrayIconRecord FIconData;
    IconPictureRef FIcon;
    std::weak_ptr<const TrayIconList* const> FIcons;
    std::string FHint;
    std::int32_t FIconIndex = 0;
    int FInterval = 1000;
    bool FAnimate = false;
    bool FVisible = false;
    bool FHide = true;
    TTrayCompButtonClick FRestoreOn = arLeftDblClick;
    TTrayCompButtonClick FPopupMenuOn = arNone;
    TNotifyEvent FOnMinimize;
    TNotifyEvent FOnRestore;
    TNotifyEvent FOnLButtonDblClick;
    TNotifyEvent FOnLButtonDown;
    TNotifyEvent FOnLButtonUp;
    TNotifyEvent FOnRButtonDblClick;
    TNotifyEvent FOnRButtonDown;
    TNotifyEvent FOnRButtonUp;

private:
    void installApplicationNotifications();
    void reportRefusal(std::string_view text);
    void runClock();

    ApplicationShell& application_;
    TrayPlatform& platform_;
    const bool designing_;
    // The application's notifications hold a weak reference to this, so they never reach a
    // component that is being destroyed.
    std::shared_ptr<TTrayComp*> self_;
};

} // namespace quillet
