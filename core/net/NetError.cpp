#include "core/net/NetError.h"

#include <cstring>

namespace quillet {

NetError NetError::fromErrno(int number) {
    return socketError(number, std::strerror(number));
}

NetError NetError::socketError(int number, const std::string& description) {
    return NetError("Socket Error # " + std::to_string(number) + "\r\n" + description);
}

} // namespace quillet
