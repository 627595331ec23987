/*
 * In-memory fakes for what a tray icon component talks to: the application, an image list and the
 * notification area. Calls go out from the component into Shell and Platform, which write them
 * down; messages go in through Platform::send, which hands them to the attached component.
 * Platform holds a reference to a log made elsewhere, so when it is given Shell's log, taskbar,
 * menu and error entries stand in one list and their order can be compared. That log must outlive
 * the Platform.
 */
#pragma once

#include "core/shell/Traycomp.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace quillet::fake {

// A picture known by its name.
struct Picture final : IconPicture {
    explicit Picture(std::string name) : name(std::move(name)) {}
    std::string name;
};

// The cast is unchecked, so a picture given here must be a Picture. A null reference gives an
// empty name.
inline std::string nameOf(const IconPictureRef& picture) {
    return picture ? static_cast<const Picture&>(*picture).name : std::string();
}

// A list of named pictures.
class PictureList final : public TrayIconList {
public:
    explicit PictureList(std::vector<std::string> names) {
        for (auto& name : names)
            pictures_.push_back(std::make_shared<Picture>(std::move(name)));
    }
    int count() const override { return static_cast<int>(pictures_.size()); }
    IconPictureRef picture(int index) const override {
        // An index outside the list gives null, which nameOf turns into an empty name; with two
        // pictures, index 5 ends here.
        if (index < 0 || index >= count())
            return nullptr;
        return pictures_[static_cast<std::size_t>(index)];
    }

private:
    std::vector<IconPictureRef> pictures_;
};

// An application object that records what the tray icon asks of it, in order, in `log`.
class Shell : public ApplicationShell {
public:
    explicit Shell(IconPictureRef icon = std::make_shared<Picture>("application"))
        : icon_(std::move(icon)) {}

    IconPictureRef applicationIcon() const override { return icon_; }
    void minimize() override {
        // A repeated call neither logs nor notifies. The flag changes before the handler runs, so
        // a handler that calls minimize() again returns here.
        if (minimized)
            return;
        minimized = true;
        log.push_back("minimize");
        if (onMinimize)
            onMinimize(this);
    }
    void restore() override {
        if (!minimized)
            return;
        // Cleared before the handler is called, so a handler that asks for restore() again does
        // not recurse. The log entry also comes before whatever the handler writes.
        minimized = false;
        log.push_back("restore");
        if (onRestore)
            onRestore(this);
    }
    void setOnMinimize(TNotifyEvent handler) override { onMinimize = std::move(handler); }
    void setOnRestore(TNotifyEvent handler) override { onRestore = std::move(handler); }
    void showTaskbarWindow(ShowCommand command) override {
        log.push_back(command == ShowCommand::Hide ? "taskbar hide" : "taskbar restore");
    }
    void setForegroundTaskbarWindow() override { log.push_back("taskbar foreground"); }
    void terminate() override { log.push_back("terminate"); }
    void showException(std::exception_ptr error) override {
        try {
            // Rethrowing is the way to reach the text inside an exception_ptr. An error not
            // derived from std::exception leaves this method again.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log.push_back(std::string("error box: ") + e.what());
        }
    }
    void showMessageBox(std::string_view text, std::string_view caption) override {
        log.push_back("message box: " + std::string(text) + " / " + std::string(caption));
    }

    // Open to tests, which may set it directly to start out minimized without a log entry or a
    // notification.
    bool minimized = false;
    TNotifyEvent onMinimize;
    TNotifyEvent onRestore;
    std::vector<std::string> log;

private:
    IconPictureRef icon_;
};

// A notification area that keeps its icons in memory and records every call with its record; the
// window, clock and menu of one component.
class Platform final : public TrayPlatform {
public:
    enum class Op { Add, Modify, Remove };
    // One request as it was passed in, kept whether it succeeded or not; the flags and tip are
    // those of the request, not of the stored icon.
    struct Call {
        Op op;
        bool succeeded;
        std::uint32_t flags;
        std::string tip;
        std::string picture; // empty for none
    };

    explicit Platform(std::vector<std::string>& log) : log_(log) {}

    void attach(TTrayComp* component) override { component_ = component; }

    bool addIcon(const TrayIconRecord& record) override {
        // An icon is known by its uID, so a second add with the same id is refused until the first
        // is removed.
        const bool ok = !refuseAdd && !find(record);
        if (ok)
            icons_.push_back(record);
        return note(Op::Add, ok, record);
    }
    bool modifyIcon(const TrayIconRecord& record) override {
        auto* icon = find(record);
        if (icon) {
            // Just the fields whose flag is set are taken over; without trayFlagTip the stored
            // tooltip stays, whatever szTip holds.
            if (record.uFlags & trayFlagIcon)
                icon->hIcon = record.hIcon;
            if (record.uFlags & trayFlagTip)
                std::copy(std::begin(record.szTip), std::end(record.szTip), icon->szTip);
        }
        return note(Op::Modify, icon != nullptr, record);
    }
    bool removeIcon(const TrayIconRecord& record) override {
        // Looked up before the erase, since afterwards the icon could no longer be found.
        const bool ok = find(record) != nullptr;
        if (ok)
            std::erase_if(icons_, [&](const auto& icon) { return icon.uID == record.uID; });
        return note(Op::Remove, ok, record);
    }
    void runClock(bool running, int interval) override {
        // Nothing ticks here. The values are kept for checking, and a test calls OnAnimation
        // itself.
        clockRunning = running;
        clockInterval = interval;
    }
    void popUpMenu() override { log_.push_back("menu"); }

    // A message to the hidden window, as the system sends it; answers its result.
    std::intptr_t send(std::uint32_t message, std::uintptr_t wParam = 0, std::intptr_t lParam = 0) {
        TMessage record{message, wParam, lParam, 0};
        if (component_)
            component_->WindowRoutine(record);
        return record.Result;
    }
    // A mouse action on the icon.
    void mouse(std::intptr_t lParam) { send(TrayCallbackMessage, 0, lParam); }

    bool shown() const { return !icons_.empty(); }
    // With no icon present, at() throws instead of reading past the end.
    std::string shownTip() const { return icons_.at(0).szTip; }
    std::string shownPicture() const { return nameOf(icons_.at(0).hIcon); }
    bool connected() const { return component_ != nullptr; }

    std::vector<Call> calls;
    bool refuseAdd = false;
    bool clockRunning = false;
    int clockInterval = 0;

private:
    TrayIconRecord* find(const TrayIconRecord& record) {
        const auto icon = std::ranges::find(icons_, record.uID, &TrayIconRecord::uID);
        // Points into the vector, so it holds only until the next add or remove.
        return icon == icons_.end() ? nullptr : &*icon;
    }
    bool note(Op op, bool ok, const TrayIconRecord& record) {
        calls.push_back({op, ok, record.uFlags, record.szTip, nameOf(record.hIcon)});
        return ok;
    }

    std::vector<std::string>& log_;
    TTrayComp* component_ = nullptr;
    std::vector<TrayIconRecord> icons_;
};

} // namespace quillet::fake
