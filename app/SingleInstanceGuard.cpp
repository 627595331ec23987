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

    quillet::SocketHandle lock(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (!lock.valid() || ::bind(lock.get(), reinterpret_cast<sockaddr*>(&address), length) != 0)
        return false;
    lock_ = std::move(lock);
    return true;
}
