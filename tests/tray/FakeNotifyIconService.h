#pragma once

#include "tray/NotifyIconService.h"
#include "tray/UtilityWindow.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// A notification area that keeps its icons in memory and records every call with its record.
class FakeNotifyIconService final : public quillet::NotifyIconService {
public:
    enum class Op { Add, Modify, Remove };

    struct Call {
        Op op;
        bool succeeded;
        std::uint32_t flags;
        std::string tip;
        qint64 picture; // the pixmap's cache key; 0 for no picture
        quillet::TNotifyIconData data;
    };

    bool add(const quillet::TNotifyIconData& data) override {
        const bool ok = !refuseAdd && !find(data);
        if (ok)
            icons_.push_back(data);
        return record(Op::Add, ok, data);
    }
    bool modify(const quillet::TNotifyIconData& data) override {
        auto* icon = find(data);
        if (icon) {
            if (data.uFlags & quillet::NIF_ICON)
                icon->hIcon = data.hIcon;
            if (data.uFlags & quillet::NIF_TIP)
                std::copy(std::begin(data.szTip), std::end(data.szTip), std::begin(icon->szTip));
            if (data.uFlags & quillet::NIF_MESSAGE)
                icon->uCallbackMessage = data.uCallbackMessage;
        }
        return record(Op::Modify, icon != nullptr, data);
    }
    bool remove(const quillet::TNotifyIconData& data) override {
        const bool ok = !refuseRemove && find(data);
        if (ok)
            std::erase_if(icons_, [&](const auto& icon) { return same(icon, data); });
        return record(Op::Remove, ok, data);
    }

    // A mouse action on the one icon shown, posted to its window as the desktop would.
    void mouse(std::intptr_t lParam) const {
        const auto& icon = icons_.at(0);
        icon.hWnd->post(icon.uCallbackMessage, icon.uID, lParam);
    }

    bool shown() const { return !icons_.empty(); }
    std::string shownTip() const { return icons_.at(0).szTip; }
    qint64 shownPicture() const {
        return icons_.at(0).hIcon.isNull() ? 0 : icons_.at(0).hIcon.cacheKey();
    }

    std::vector<Call> calls;
    bool refuseAdd = false;
    bool refuseRemove = false;

private:
    static bool same(const quillet::TNotifyIconData& a, const quillet::TNotifyIconData& b) {
        return a.hWnd == b.hWnd && a.uID == b.uID;
    }
    quillet::TNotifyIconData* find(const quillet::TNotifyIconData& data) {
        for (auto& icon : icons_)
            if (same(icon, data))
                return &icon;
        return nullptr;
    }
    bool record(Op op, bool ok, const quillet::TNotifyIconData& data) {
        calls.push_back({op, ok, data.uFlags, data.szTip,
                         data.hIcon.isNull() ? 0 : data.hIcon.cacheKey(), data});
        return ok;
    }

    std::vector<quillet::TNotifyIconData> icons_;
};
