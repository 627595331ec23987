#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace quillet {

// Follows the X11 system tray of the default screen (the owner of _NET_SYSTEM_TRAY_S<n>) and
// speaks the freedesktop System Tray Protocol for our icon windows. It works on Qt's own X
// connection, so our requests and Qt's stay in one order, and it sees the events through Qt's
// native event filter. Only for the "xcb" platform.
class XEmbedTrayWatch final : public QAbstractNativeEventFilter {
public:
    XEmbedTrayWatch();
    ~XEmbedTrayWatch() override;
    XEmbedTrayWatch(const XEmbedTrayWatch&) = delete;
    XEmbedTrayWatch& operator=(const XEmbedTrayWatch&) = delete;

    // Whether a tray is there right now (asks the X server).
    static bool trayPresent();

    // The tray's window, or 0 while there is none.
    std::uint32_t manager() const { return manager_; }
    std::uint32_t root() const { return root_; }
    // Waits, without running the event loop, until a tray is there or the time is up.
    bool waitForManager(std::chrono::milliseconds patience);

    // Marks the window as an XEmbed client of the given size and asks the tray to take it.
    void requestDock(std::uint32_t window, int side);
    // Lets the window show its parent's background where nothing else is drawn, when the two
    // have the same depth; answers whether it could.
    bool useParentBackground(std::uint32_t window, std::uint32_t parent);
    // Has the server report the whole window as exposed, so that it is painted anew.
    void requestExpose(std::uint32_t window);
    // Repaints the window with its background only.
    void clearToBackground(std::uint32_t window);
    // Asks the server for its time through one of our windows; onServerTime gets it.
    void requestServerTime(std::uint32_t window);

    // A tray appeared, or the one there went away.
    std::function<void()> onManagerChanged;
    // One of our windows got a new parent.
    std::function<void(std::uint32_t window, std::uint32_t parent)> onReparented;
    // The server's time, as asked for. It comes after Qt has handed out every mouse event that
    // the server sent before it; so do the other calls here.
    std::function<void(std::uint32_t time)> onServerTime;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t queryManager();
    void adoptManager(std::uint32_t window);
    void managerDestroyed(std::uint32_t window);
    void later(std::function<void()> step);
    std::uint32_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t opcodeAtom_ = 0;
    std::uint32_t embedInfoAtom_ = 0;
    std::uint32_t serverTimeAtom_ = 0;
    std::uint32_t manager_ = 0;
    // Calls queued to run after the events Qt is handing out; dropped with this object.
    QObject queue_;
};

} // namespace quillet
