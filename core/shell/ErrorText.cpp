/*
 * Turns exceptions into text and finishes messages for the error box.
 */
#include "core/shell/ErrorText.h"

namespace quillet {

std::string errorBoxText(std::string message) {
    // Unsigned, so that a UTF-8 byte from 0x80 up sorts after "." too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

} // namespace quillet
