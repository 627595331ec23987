#include "tray/XEmbedTrayService.h"

#include "tray/UtilityWindow.h"
#include "tray/XEmbedIcon.h"

#include <QApplication>
#include <QString>

namespace quillet {

struct XEmbedTrayService::Icon {
    TNotifyIconData data;
    // Kept while the window is made anew, so that a press held when the tray restarts is still
    // reported.
    std::unique_ptr<ClickSequencer> clicks;
    std::unique_ptr<XEmbedIcon> window; // none while no tray holds the icon
};

XEmbedTrayService::XEmbedTrayService(std::chrono::milliseconds patience) : patience_(patience) {
    watch_.onManagerChanged = [this] { trayChanged(); };
    watch_.onServerTime = [this](std::uint32_t time) {
        for (Icon& icon : icons_)
            icon.clicks->tick(time);
    };
    watch_.onReparented = [this](std::uint32_t window, std::uint32_t parent) {
        reparented(window, parent);
    };
}

XEmbedTrayService::~XEmbedTrayService() {
    watch_.onManagerChanged = nullptr;
    watch_.onReparented = nullptr;
    watch_.onServerTime = nullptr;
}

XEmbedTrayService::Icon* XEmbedTrayService::find(const TNotifyIconData& data) {
    for (Icon& icon : icons_)
        if (icon.data.hWnd == data.hWnd && icon.data.uID == data.uID)
            return &icon;
    return nullptr;
}

bool XEmbedTrayService::add(const TNotifyIconData& data) {
    if (find(data))
        return false;
    if (watch_.manager() == 0 && !watch_.waitForManager(patience_))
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
    icon.clicks = std::make_unique<ClickSequencer>(report, QApplication::doubleClickInterval(),
                                                   [this, self] { askTime(*self); });
    dock(icon);
    return true;
}

bool XEmbedTrayService::modify(const TNotifyIconData& data) {
    Icon* icon = find(data);
    if (!icon)
        return false;
    const std::uint32_t changed = applyModification(icon->data, data);
    if (!icon->window)
        return true;
    if (changed & NIF_ICON)
        icon->window->setPicture(icon->data.hIcon);
    if (changed & NIF_TIP)
        icon->window->setTip(QString::fromLocal8Bit(icon->data.szTip));
    return true;
}

bool XEmbedTrayService::remove(const TNotifyIconData& data) {
    Icon* icon = find(data);
    if (!icon)
        return false;
    icons_.remove_if([icon](const Icon& candidate) { return &candidate == icon; });
    return true;
}

void XEmbedTrayService::dock(Icon& icon) {
    icon.window = std::make_unique<XEmbedIcon>(watch_, *icon.clicks);
    icon.window->setPicture(icon.data.hIcon);
    icon.window->setTip(QString::fromLocal8Bit(icon.data.szTip));
    // The tray sizes the slot in the screen's pixels; on a scaled screen Qt's are larger.
    const int side = qRound(icon.window->width() * icon.window->devicePixelRatioF());
    watch_.requestDock(static_cast<std::uint32_t>(icon.window->winId()), side);
}

// The server's time is read through a window of the icon's; without one (no tray) the held
// press stands as a click.
void XEmbedTrayService::askTime(Icon& icon) {
    if (icon.window)
        watch_.requestServerTime(static_cast<std::uint32_t>(icon.window->winId()));
    else
        icon.clicks->flush();
}

void XEmbedTrayService::trayChanged() {
    for (Icon& icon : icons_) {
        // Whatever held the window before is gone or replaced: start over with a fresh window.
        icon.window.reset();
        if (watch_.manager() != 0)
            dock(icon);
    }
}

void XEmbedTrayService::reparented(std::uint32_t window, std::uint32_t parent) {
    for (Icon& icon : icons_) {
        if (!icon.window || static_cast<std::uint32_t>(icon.window->winId()) != window)
            continue;
        if (parent == watch_.root())
            icon.window.reset(); // the tray died and let go of it: no stray window on the desktop
        else
            icon.window->docked(parent);
    }
}

} // namespace quillet
