/*
 * Builds the numbered error text, with CR LF before the description.
 */
#include "core/net/NetError.h"

namespace quillet {

NetError NetError::socketError(int number, const std::string& description) {
    return NetError("Socket Error # " + std::to_string(number) + "\r\n" + description);
}

} // namespace quillet
