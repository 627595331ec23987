#pragma once

#include "core/shell/TrayMessage.h"
#include "core/shell/TrayMouse.h"
#include "tray/ApplicationShell.h"
#include "tray/ImageList.h"
#include "tray/NotifyEvent.h"
#include "tray/NotifyIconData.h"
#include "tray/NotifyIconService.h"
#include "tray/UtilityWindow.h"

#include <QMenu>
#include <QObject>
#include <QPixmap>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <string_view>

#include <cstdint>
#include <memory>

namespace quillet {

// The callback message number of the icon's hidden window.
inline constexpr std::uint32_t TrayCallbackMessage = WM_USER + 100;

// One icon with a tooltip in the notification area. It keeps the icon's picture and tooltip up to
// date, turns mouse actions on it into events, and can restore the application or pop up a menu
// on a chosen action. Every step calls the next through a virtual function, so a derived class
// can replace any of them.
class TTrayComp : public QObject, public TrayMouseHandlers {
public:
    // A designing component only stores its properties: it adds no icon, creates no window and
    // leaves the application's notifications alone.
    TTrayComp(QObject* owner, ApplicationShell& application, NotifyIconService& service,
              bool designing = false);
    ~TTrayComp() override;

    const TNotifyIconData& IconData() const { return FIconData; }
    const QIcon& Icon() const { return FIcon; }

    // Properties, in the order a stored form lists them.
    bool Visible() const { return FVisible; }
    const QString& Hint() const { return FHint; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* menu) { FPopupMenu = menu; }
    bool Hide() const { return FHide; }
    TTrayCompButtonClick RestoreOn() const { return FRestoreOn; }
    void SetRestoreOn(TTrayCompButtonClick value) { FRestoreOn = value; }
    TTrayCompButtonClick PopupMenuOn() const { return FPopupMenuOn; }
    void SetPopupMenuOn(TTrayCompButtonClick value) { FPopupMenuOn = value; }
    TImageList* Icons() const { return FIcons; }
    void SetIcons(TImageList* icons) { FIcons = icons; }
    std::int32_t IconIndex() const { return FIconIndex; }
    int Interval() const { return GetInterval(); }
    bool Animate() const { return GetAnimate(); }

    const TNotifyEvent& OnMinimize() const { return FOnMinimize; }
    void SetOnMinimize(TNotifyEvent handler) { FOnMinimize = std::move(handler); }
    const TNotifyEvent& OnRestore() const { return FOnRestore; }
    void SetOnRestore(TNotifyEvent handler) { FOnRestore = std::move(handler); }
    const TNotifyEvent& OnLButtonDblClick() const { return FOnLButtonDblClick; }
    void SetOnLButtonDblClick(TNotifyEvent handler) { FOnLButtonDblClick = std::move(handler); }
    const TNotifyEvent& OnLButtonDown() const { return FOnLButtonDown; }
    void SetOnLButtonDown(TNotifyEvent handler) { FOnLButtonDown = std::move(handler); }
    const TNotifyEvent& OnLButtonUp() const { return FOnLButtonUp; }
    void SetOnLButtonUp(TNotifyEvent handler) { FOnLButtonUp = std::move(handler); }
    const TNotifyEvent& OnRButtonDblClick() const { return FOnRButtonDblClick; }
    void SetOnRButtonDblClick(TNotifyEvent handler) { FOnRButtonDblClick = std::move(handler); }
    const TNotifyEvent& OnRButtonDown() const { return FOnRButtonDown; }
    void SetOnRButtonDown(TNotifyEvent handler) { FOnRButtonDown = std::move(handler); }
    const TNotifyEvent& OnRButtonUp() const { return FOnRButtonUp; }
    void SetOnRButtonUp(TNotifyEvent handler) { FOnRButtonUp = std::move(handler); }

    virtual void SetVisible(bool value);
    virtual void TrayCompMinimize(QObject* sender);
    virtual void TrayCompRestore(QObject* sender);
    virtual void SetHint(const QString& value);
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
    virtual void OnAnimation(QObject* sender);
    virtual void SetDefaultIcon();
    // Called once, after a stored form has set all properties of its components.
    virtual void Loaded();

protected:
    TNotifyIconData FIconData;
    QIcon FIcon;
    QPointer<TImageList> FIcons;
    QPointer<QMenu> FPopupMenu;
    std::unique_ptr<QTimer> FTimer;
    QString FHint;
    std::int32_t FIconIndex = 0;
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
    void windowRoutine(TMessage& message);
    void timerTick();
    void installApplicationNotifications();
    void reportRefusal(std::string_view text);

    ApplicationShell& application_;
    NotifyIconService& service_;
    const bool designing_;
    std::unique_ptr<UtilityWindow> window_;
    // The application's notifications hold a weak reference to this, so they never reach a
    // component that is being destroyed.
    std::shared_ptr<TTrayComp*> self_;
};

} // namespace quillet
