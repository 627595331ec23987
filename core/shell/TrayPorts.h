#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

namespace quillet {

// An event handler bound to its object; called with the object that raises the event.
using TNotifyEvent = std::function<void(void* sender)>;

// Binds a handler that ignores the sender.
template <typename Receiver>
TNotifyEvent bindNotify(Receiver* receiver, void (Receiver::*handler)()) {
    return [receiver, handler](void*) { (receiver->*handler)(); };
}

// A picture as a front end holds it; the tray icon only keeps it and hands it on. Each front end
// derives its own kind and reads back only pictures it made.
class IconPicture {
public:
    virtual ~IconPicture() = default;
};
// No picture: a null pointer.
using IconPictureRef = std::shared_ptr<const IconPicture>;

// A list of pictures that the tray icon can show and step through.
class TrayIconList {
public:
    TrayIconList() = default;
    TrayIconList(const TrayIconList&) = delete;
    TrayIconList& operator=(const TrayIconList&) = delete;

    virtual int count() const = 0;
    // Picture `index`; none for an index outside the list.
    virtual IconPictureRef picture(int index) const = 0;

    // Expires when the list is destroyed, so a holder never uses a list that is gone.
    std::weak_ptr<const TrayIconList* const> watch() const { return self_; }

protected:
    ~TrayIconList() = default;

private:
    std::shared_ptr<const TrayIconList* const> self_ =
        std::make_shared<const TrayIconList* const>(this);
};

// How the taskbar window is to be shown.
enum class ShowCommand { Hide = 0, Restore = 9 };

// What the tray icon needs of the application object.
class ApplicationShell {
public:
    virtual ~ApplicationShell() = default;

    // The application's own icon.
    virtual IconPictureRef applicationIcon() const = 0;

    // Each does nothing when the application is in that state already; otherwise it changes the
    // state and then calls the handler of the matching notification.
    virtual void minimize() = 0;
    virtual void restore() = 0;
    // Each notification holds one handler; setting one replaces the one before.
    virtual void setOnMinimize(TNotifyEvent handler) = 0;
    virtual void setOnRestore(TNotifyEvent handler) = 0;

    // The window through which the application appears in the taskbar.
    virtual void showTaskbarWindow(ShowCommand command) = 0;
    virtual void setForegroundTaskbarWindow() = 0;

    // Asks the message loop to end once it reaches the request.
    virtual void terminate() = 0;
    // The error box.
    virtual void showException(std::exception_ptr error) = 0;
    // A modal box with the text, the caption and one OK button, owned by the application.
    virtual void showMessageBox(std::string_view text, std::string_view caption) = 0;
};

inline constexpr std::uint32_t trayFlagMessage = 1; // the callback message is set
inline constexpr std::uint32_t trayFlagIcon = 2;    // the picture is set
inline constexpr std::uint32_t trayFlagTip = 4;     // the tooltip is set

// The one record that describes the icon on every add, modify and delete. The notification area
// knows an icon by the front end's window and uID; a modify changes only what uFlags names.
struct TrayIconRecord {
    std::uint32_t cbSize = 0;
    std::uintptr_t uID = 0;
    std::uint32_t uFlags = 0;
    std::uint32_t uCallbackMessage = 0;
    IconPictureRef hIcon;
    char szTip[64]{}; // the tooltip's bytes, zero-terminated
};

class TTrayComp;

// What the tray icon needs of its front end: the notification area, the hidden window that takes
// its callbacks, the animation clock and the menu.
class TrayPlatform {
public:
    // From now on the hidden window's messages go to `component`'s WindowRoutine and the clock's
    // ticks to its OnAnimation; a null component stops both.
    virtual void attach(TTrayComp* component) = 0;

    // The notification area; each answers whether it succeeded.
    virtual bool addIcon(const TrayIconRecord& record) = 0;
    virtual bool modifyIcon(const TrayIconRecord& record) = 0;
    virtual bool removeIcon(const TrayIconRecord& record) = 0;

    // Runs the clock with ticks `interval` milliseconds apart, or stops it.
    virtual void runClock(bool running, int interval) = 0;

    // Pops up the icon's menu, if it has one, where a menu answering a click opens.
    virtual void popUpMenu() = 0;

protected:
    ~TrayPlatform() = default;
};

} // namespace quillet
