#pragma once

#include "core/net/SocketHandle.h"

#include <array>
#include <string>

#include <sys/socket.h>

// One running copy per computer: a lock under a fixed name, held for the whole life of the
// process and freed by the system when the process ends, however it ends.
//
// The lock is a unix socket bound to a name in the abstract namespace: binding fails while another
// process holds the name, and the kernel releases it with the last descriptor, also after a crash
// or kill -9. Names are per network namespace, like a computer's, and per socket type, so the name
// is held in each type.
class SingleInstanceGuard final {
public:
    // True when this process now holds the lock; false when it is held elsewhere or cannot be
    // taken at all.
    bool acquire(const std::string& name);

private:
    static constexpr std::array socketTypes{SOCK_DGRAM, SOCK_STREAM, SOCK_SEQPACKET};
    std::array<quillet::SocketHandle, socketTypes.size()> locks_;
};
