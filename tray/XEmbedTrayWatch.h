#pragma once

#include <QAbstractNativeEventFilter>

#include <chrono>
#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace quillet {

// Follows the X11 system tray of the default screen (the owner of _NET_SYSTEM_TRAY_S<n>) and
// speaks the freedesktop System Tray Protocol for our icon windows. It works on Qt's own X
// connection, so our requests and Qt's stay in one order, and it sees the events through Qt's
// native event filter. Only for the "xcb" platform.
class TXEmbedTrayWatch final : public QAbstractNativeEventFilter {
public:
    TXEmbedTrayWatch();
    ~TXEmbedTrayWatch() override;
    TXEmbedTrayWatch(const TXEmbedTrayWatch&) = delete;
    TXEmbedTrayWatch& operator=(const TXEmbedTrayWatch&) = delete;

    // Whether a tray is there right now (asks the X server).
    static bool TrayPresent();

    // The tray's window, or 0 while there is none.
    std::uint32_t Manager() const { return manager_; }
    std::uint32_t Root() const { return root_; }
    // Waits, without running the event loop, until a tray is there or the time is up.
    bool WaitForManager(std::chrono::milliseconds patience);

    // Marks the window as an XEmbed client of the given size and asks the tray to take it.
    void RequestDock(std::uint32_t window, int side);
    // Lets the window show its parent's background where nothing else is drawn, when the two
    // have the same depth; answers whether it could.
    bool UseParentBackground(std::uint32_t window, std::uint32_t parent);
    // Has the server report the whole window as exposed, so that it is painted anew.
    void RequestExpose(std::uint32_t window);
    // Repaints the window with its background only.
    void ClearToBackground(std::uint32_t window);

    // A tray appeared, or the one there went away.
    std::function<void()> OnManagerChanged;
    // One of our windows got a new parent.
    std::function<void(std::uint32_t window, std::uint32_t parent)> OnReparented;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::uint32_t queryManager();
    void adoptManager(std::uint32_t window);
    std::uint32_t atom(const char* name);

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t managerAtom_ = 0;
    std::uint32_t opcodeAtom_ = 0;
    std::uint32_t embedInfoAtom_ = 0;
    std::uint32_t manager_ = 0;
};

} // namespace quillet
