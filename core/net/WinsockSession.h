#pragma once

namespace quillet {

// Winsock 2, started once for the whole process before the first socket call and cleaned up when
// the process ends (Windows build only).
class WinsockSession final {
public:
    // Throws NetError when Winsock cannot start.
    static void ensureStarted();

private:
    WinsockSession();
    ~WinsockSession();
};

} // namespace quillet
