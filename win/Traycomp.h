#pragma once

#include "core/shell/TrayMouse.h"
#include "win/ClickHold.h"
#include "win/Pictures.h"
#include "win/TrayKeys.h"
#include "win/Window.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using quillet::TTrayCompButtonClick;
using enum quillet::TTrayCompButtonClick;

// An event handler; called with the object that raises the event.
using TNotifyEvent = std::function<void(void* sender)>;

// A message as the icon's hidden window gets it: number, two parameters and the answer.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// The callback message number of the icon's hidden window.
inline constexpr UINT TrayCallbackMessage = WM_USER + 100;

// How the shell is asked to add, modify or delete the icon; Shell_NotifyIconW in the program.
using ShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW* data)>;

// What the component needs of the application: its icon, minimize and restore with their
// notifications, its taskbar window, the end request and boxes.
class TrayShell {
public:
    virtual ~TrayShell() = default;
    virtual HICON icon() const = 0;
    virtual void minimize() = 0;
    virtual void restore() = 0;
    virtual void setOnMinimize(std::function<void()> handler) = 0;
    virtual void setOnRestore(std::function<void()> handler) = 0;
    virtual HWND taskbarWindow() const = 0;
    virtual void terminate() = 0;
    virtual void showMessageBox(const std::wstring& text, const std::wstring& caption) = 0;
};

// One icon with a tooltip in the notification area. It keeps the icon's picture and tooltip up to
// date, turns mouse actions on it into events, and can restore the application or pop up a menu
// on a chosen action. Every step calls the next through a virtual function, so a derived class
// can replace any of them. The shell's "TaskbarCreated" (a restarted taskbar) adds the icon again.
class TTrayComp : public quillet::TrayMouseHandlers {
public:
    TTrayComp(TrayShell& application, ShellNotify notify = &Shell_NotifyIconW);
    virtual ~TTrayComp();
    TTrayComp(const TTrayComp&) = delete;
    TTrayComp& operator=(const TTrayComp&) = delete;

    const NOTIFYICONDATAW& IconData() const { return FIconData; }
    HWND windowHandle() const { return window_.handle(); }

    bool Visible() const { return FVisible; }
    const std::wstring& Hint() const { return FHint; }
    HMENU PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(HMENU menu) { FPopupMenu = menu; }
    bool Hide() const { return FHide; }
    TTrayCompButtonClick RestoreOn() const { return FRestoreOn; }
    void SetRestoreOn(TTrayCompButtonClick value) { FRestoreOn = value; }
    TTrayCompButtonClick PopupMenuOn() const { return FPopupMenuOn; }
    void SetPopupMenuOn(TTrayCompButtonClick value) { FPopupMenuOn = value; }
    const TImageList* Icons() const { return FIcons; }
    void SetIcons(const TImageList* icons) { FIcons = icons; }
    std::int32_t IconIndex() const { return FIconIndex; }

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
    virtual void SetHint(const std::wstring& value);
    virtual void SetHide(bool value);
    virtual int GetInterval() const;
    virtual void SetInterval(int value);
    virtual bool GetAnimate() const;
    virtual void SetAnimate(bool value);
    virtual void OnMessage(TMessage& Message);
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
    // Called once, after the owning window has set all properties of its components.
    virtual void Loaded();

    // Where a menu answering the current click opens: at the icon for a click made with the
    // keyboard, else at the pointer.
    POINT menuAnchor() const;
    // A menu opened from the keyboard has closed: the keyboard goes back to the notification area.
    void menuClosed();

protected:
    NOTIFYICONDATAW FIconData{};
    HICON FIcon = nullptr; // owned
    const TImageList* FIcons = nullptr;
    HMENU FPopupMenu = nullptr;
    UINT_PTR FTimer = 0;
    std::wstring FHint;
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
    class TUtilityWindow final : public WinControl {
    public:
        explicit TUtilityWindow(TTrayComp& owner);

    protected:
        LRESULT windowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        void deliver(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result = nullptr);
        void keyClick(const TrayKeys::Click& click);

        TTrayComp& owner_;
        ClickHold hold_;
        TrayKeys keys_;
    };

    void setIcon(HICON icon);
    void useVersion4();
    void installApplicationNotifications();

    TrayShell& application_;
    ShellNotify notify_;
    TUtilityWindow window_;
    int interval_ = 1000;
    bool animate_ = false;
    // The shell speaks version 4 of the callbacks.
    bool version4_ = false;
    // While a click made with the keyboard is answered: where the icon is, if the shell said.
    std::optional<std::optional<POINT>> keyClick_;
};
