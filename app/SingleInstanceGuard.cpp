#include "app/SingleInstanceGuard.h"

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

bool SingleInstanceGuard::acquire(const std::string& name) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof address.sun_path)
        return false;
    // A leading zero byte puts the name in the abstract namespace: no file, nothing to clean up.
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());

    // Each socket type has a namespace of its own, so a holder of one type would not keep a
    // holder of another out: the name is taken in every type, and a holder of any refuses.
    std::array<quillet::SocketHandle, socketTypes.size()> locks;
    for (std::size_t i = 0; i < socketTypes.size(); ++i) {
        locks[i].reset(::socket(AF_UNIX, socketTypes[i] | SOCK_CLOEXEC, 0));
        if (!locks[i].valid() ||
            ::bind(locks[i].get(), reinterpret_cast<sockaddr*>(&address), length) != 0)
            return false;
    }
    locks_ = std::move(locks);
    return true;
}
