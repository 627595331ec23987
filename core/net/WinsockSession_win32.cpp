#include "core/net/WinsockSession.h"

#include "core/net/NetError.h"
#include "core/shell/WindowsText.h"

#include <winsock2.h>

namespace quillet {

WinsockSession::WinsockSession() {
    WSADATA data{};
    // WSAStartup reports its failure itself; WSAGetLastError is not available before it.
    if (const int error = ::WSAStartup(MAKEWORD(2, 2), &data); error != 0)
        throw NetError::socketError(error, windows_text::systemMessage(static_cast<DWORD>(error)));
}

WinsockSession::~WinsockSession() {
    ::WSACleanup();
}

void WinsockSession::ensureStarted() {
    // A failed start throws out of the initialisation, so the next call tries again.
    static const WinsockSession session;
}

} // namespace quillet
