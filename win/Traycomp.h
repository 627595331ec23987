#pragma once

#include "core/presentation/ClickHold.h"
#include "core/shell/Traycomp.h"
#include "win/Pictures.h"
#include "win/TrayKeys.h"
#include "win/Window.h"

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <memory>
#include <optional>

using quillet::TTrayCompButtonClick;
using enum quillet::TTrayCompButtonClick;
using quillet::TMessage;

// How the shell is asked to add, modify or delete the icon; Shell_NotifyIconW in the program.
using ShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;

// The shell's side of a tray icon: Shell_NotifyIconW, the hidden window that takes its callbacks
// (version 4 of them where the shell speaks it, so the icon answers the keyboard too), a timer
// and the menu. The shell's "TaskbarCreated" (a restarted taskbar) brings the icon back.
//
// Two windows share the work. The icon's own is message-only, the cheapest window there is, so
// that the icon reaches the shell early in a start. What the system tells only top-level windows
// (the taskbar's announcement, the end of the session) goes to a hidden top-level window, made
// once the icon has first gone to the shell and the message loop runs.
class WinTrayPlatform : public quillet::TrayPlatform {
public:
    // `menuOwner`: the window that owns the menu while it is open.
    WinTrayPlatform(ShellNotify notify, std::function<HWND()> menuOwner);
    ~WinTrayPlatform();
    WinTrayPlatform(const WinTrayPlatform&) = delete;
    WinTrayPlatform& operator=(const WinTrayPlatform&) = delete;

    HMENU PopupMenu() const { return menu_; }
    void SetPopupMenu(HMENU menu) { menu_ = menu; }
    // Where a menu answering the current click opens: at the icon for a click made with the
    // keyboard, else at the pointer.
    POINT menuAnchor() const;
    // A menu opened from the keyboard has closed: the keyboard goes back to the notification area.
    void menuClosed();

    void attach(quillet::TTrayComp* component) override;
    bool addIcon(const quillet::TrayIconRecord& record) override;
    bool modifyIcon(const quillet::TrayIconRecord& record) override;
    bool removeIcon(const quillet::TrayIconRecord& record) override;
    void runClock(bool running, int interval) override;
    void popUpMenu() override;

private:
    // The icon's window: the shell's callbacks and the timers.
    class TUtilityWindow final : public WinControl {
    public:
        explicit TUtilityWindow(WinTrayPlatform& owner);

    protected:
        LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        void keyClick(const TrayKeys::Click& click);

        WinTrayPlatform& owner_;
        quillet::ClickHold hold_;
        TrayKeys keys_;
    };

    // Hears the system's announcements to top-level windows.
    class TBroadcastWindow final : public WinControl {
    public:
        explicit TBroadcastWindow(WinTrayPlatform& owner);

    protected:
        LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        WinTrayPlatform& owner_;
    };

    NOTIFYICONDATAW shellRecord(const quillet::TrayIconRecord& record) const;
    // The component's answer to a message of its windows (0 without a component).
    LRESULT deliver(UINT message, WPARAM wParam, LPARAM lParam);

    ShellNotify notify_;
    std::function<HWND()> menuOwner_;
    TUtilityWindow window_;
    std::unique_ptr<TBroadcastWindow> broadcastWindow_;
    quillet::TTrayComp* component_ = nullptr;
    HMENU menu_ = nullptr;
    bool clockRunning_ = false;
    // The shell speaks version 4 of the callbacks.
    bool version4_ = false;
    // While a click made with the keyboard is answered: where the icon is, if the shell said.
    std::optional<std::optional<POINT>> keyClick_;
};

// The tray icon of a Windows window.
class WinTrayComp final : public WinTrayPlatform, public quillet::TTrayComp {
public:
    WinTrayComp(quillet::ApplicationShell& application, std::function<HWND()> menuOwner,
                ShellNotify notify = &Shell_NotifyIconW)
        : WinTrayPlatform(std::move(notify), std::move(menuOwner)), TTrayComp(application, *this) {}
};
