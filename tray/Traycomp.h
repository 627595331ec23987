#pragma once

#include "core/shell/Traycomp.h"
#include "tray/ImageList.h"
#include "tray/NotifyIconData.h"
#include "tray/NotifyIconService.h"
#include "tray/UtilityWindow.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace quillet {

// The desktop's side of a tray icon: the notification-icon service, the hidden window that takes
// its callbacks, a timer and a menu opened at the pointer.
class QtTrayPlatform : public TrayPlatform {
public:
    explicit QtTrayPlatform(NotifyIconService& service);
    ~QtTrayPlatform();
    QtTrayPlatform(const QtTrayPlatform&) = delete;
    QtTrayPlatform& operator=(const QtTrayPlatform&) = delete;

    // The menu that ShowMenu pops up; a destroyed menu reads as none.
    QMenu* PopupMenu() const { return menu_; }
    void SetPopupMenu(QMenu* menu) { menu_ = menu; }
    // The hidden window; none until a component is connected.
    UtilityWindow* window() const { return window_.get(); }
    // A record as the desktop's service takes it.
    TNotifyIconData desktopRecord(const TrayIconRecord& record) const;

    void attach(TTrayComp* component) override;
    bool addIcon(const TrayIconRecord& record) override;
    bool modifyIcon(const TrayIconRecord& record) override;
    bool removeIcon(const TrayIconRecord& record) override;
    void runClock(bool running, int interval) override;
    void popUpMenu() override;

private:
    NotifyIconService& service_;
    std::unique_ptr<UtilityWindow> window_;
    QTimer timer_;
    QPointer<QMenu> menu_;
    TTrayComp* component_ = nullptr;
};

// The tray icon of a Qt window, owned by that window.
class QtTrayComp final : public QObject, public QtTrayPlatform, public TTrayComp {
public:
    QtTrayComp(QObject* owner, ApplicationShell& application, NotifyIconService& service,
               bool designing = false);

    // The component's record as the desktop's service takes it.
    TNotifyIconData desktopRecord() const { return QtTrayPlatform::desktopRecord(IconData()); }
};

} // namespace quillet
