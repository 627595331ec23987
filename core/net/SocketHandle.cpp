/*
 * Moves and closes by exchanging the stored socket for `invalid`, so a second reset() finds
 * nothing to close.
 */
#include "core/net/SocketHandle.h"

namespace quillet {

SocketHandle& SocketHandle::operator=(SocketHandle&& other) noexcept {
    if (this != &other) {
        reset();
        socket_ = std::exchange(other.socket_, invalid);
    }
    return *this;
}

void SocketHandle::reset() {
    if (valid())
        closeNative(std::exchange(socket_, invalid));
}

} // namespace quillet
