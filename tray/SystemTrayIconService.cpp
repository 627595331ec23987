#include "tray/SystemTrayIconService.h"

#include "core/shell/TrayMessage.h"
#include "tray/ClickSequencer.h"
#include "tray/StatusNotifierHost.h"
#include "tray/TrayActivation.h"
#include "tray/UtilityWindow.h"

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QSystemTrayIcon>

#include <memory>

namespace quillet {

namespace {

QIcon iconOf(const QIcon& picture) {
    if (!picture.isNull())
        return picture;
    // Qt refuses to show an icon without a picture; an empty one keeps the slot.
    QPixmap empty(16, 16);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

std::uint64_t now() {
    return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

struct SystemTrayIconService::Icon {
    TNotifyIconData data;
    std::unique_ptr<QSystemTrayIcon> tray;
    std::unique_ptr<ClickSequencer> clicks;
};

SystemTrayIconService::SystemTrayIconService(std::chrono::milliseconds patience)
    : patience_(patience) {}
SystemTrayIconService::~SystemTrayIconService() = default;

SystemTrayIconService::Icon* SystemTrayIconService::find(const TNotifyIconData& data) {
    for (Icon& icon : icons_)
        if (icon.data.hWnd == data.hWnd && icon.data.uID == data.uID)
            return &icon;
    return nullptr;
}

bool SystemTrayIconService::add(const TNotifyIconData& data) {
    if (find(data))
        return false;
    // Qt decides once whether the desktop has a tray of this kind, so it is asked only once the
    // host is there or the wait is over.
    waitForStatusNotifierHost(patience_);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    Icon& icon = icons_.emplace_back();
    icon.data = data;
    if (!(data.uFlags & NIF_TIP))
        icon.data.szTip[0] = '\0';
    if (!(data.uFlags & NIF_ICON))
        icon.data.hIcon = QIcon();

    Icon* const self = &icon;
    auto report = [self](std::intptr_t mouseMessage) {
        if ((self->data.uFlags & NIF_MESSAGE) && self->data.hWnd)
            self->data.hWnd->post(self->data.uCallbackMessage, self->data.uID, mouseMessage);
    };
    // The desktop's activations carry no time: they are stamped on arrival, by the clock that
    // the sequencer asks as well.
    icon.clicks = std::make_unique<ClickSequencer>(report, QApplication::doubleClickInterval(),
                                                   [self] { self->clicks->tick(now()); });
    icon.tray = std::make_unique<QSystemTrayIcon>(iconOf(icon.data.hIcon));
    icon.tray->setToolTip(QString::fromLocal8Bit(icon.data.szTip));
    QObject::connect(icon.tray.get(), &QSystemTrayIcon::activated, icon.tray.get(),
                     [self, report](QSystemTrayIcon::ActivationReason reason) {
                         reportActivation(reason, now(), *self->clicks, report);
                     });
    icon.tray->show();
    return true;
}

bool SystemTrayIconService::modify(const TNotifyIconData& data) {
    Icon* icon = find(data);
    if (!icon)
        return false;
    const std::uint32_t changed = applyModification(icon->data, data);
    if (changed & NIF_ICON)
        icon->tray->setIcon(iconOf(icon->data.hIcon));
    if (changed & NIF_TIP)
        icon->tray->setToolTip(QString::fromLocal8Bit(icon->data.szTip));
    return true;
}

bool SystemTrayIconService::setMenu(const TNotifyIconData& data, QMenu* menu) {
    Icon* icon = find(data);
    if (!icon)
        return false;
    // Qt hands the menu to the host over D-Bus (DBusMenu) and tells the menu when the host is
    // about to show it.
    icon->tray->setContextMenu(menu);
    return true;
}

bool SystemTrayIconService::remove(const TNotifyIconData& data) {
    Icon* icon = find(data);
    if (!icon)
        return false;
    icons_.remove_if([icon](const Icon& candidate) { return &candidate == icon; });
    return true;
}

} // namespace quillet
