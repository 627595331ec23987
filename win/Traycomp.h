#pragma once

#include "core/presentation/ClickHold.h"
#include "core/shell/Traycomp.h"
#include "win/Pictures.h"
#include "win/TrayKeys.h"
#include "win/Window.h"

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <optional>

using quillet::TTrayCompButtonClick;
using enum quillet::TTrayCompButtonClick;
using quillet::TMessage;

// How the shell is asked to add, modify or delete the icon; Shell_NotifyIconW in the program.
using ShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;

// The shell's side of a tray icon: Shell_NotifyIconW, the hidden window that takes its callbacks
// (version 4 of them where the shell speaks it, so the icon answers the keyboard too), a timer
// and the menu. The shell's "TaskbarCreated" (a restarted taskbar) brings the icon back.
class WinTrayPlatform : public quillet::TrayPlatform {
public:
    // `menuOwner`: the window that owns the menu while it is open.
    WinTrayPlatform(ShellNotify notify, std::function<HWND()> menuOwner);
    ~WinTrayPlatform();
    WinTrayPlatform(const WinTrayPlatform&) = delete;
    WinTrayPlatform& operator=(const WinTrayPlatform&) = delete;

    HWND windowHandle() const { return window_.handle(); }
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
    class TUtilityWindow final : public WinControl {
    public:
        explicit TUtilityWindow(WinTrayPlatform& owner);

    protected:
        LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        void deliver(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
        void keyClick(const TrayKeys::Click& click);

        WinTrayPlatform& owner_;
        quillet::ClickHold hold_;
        TrayKeys keys_;
    };

    NOTIFYICONDATAW shellRecord(const quillet::TrayIconRecord& record) const;

    ShellNotify notify_;
    std::function<HWND()> menuOwner_;
    TUtilityWindow window_;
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
