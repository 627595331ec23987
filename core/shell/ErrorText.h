#pragma once

#include <exception>
#include <string>

namespace quillet {

// The error box's text: the message, with a "." added when its last character sorts after "."
// (a letter or a digit, say); a message ending in ".", a blank or a line break stays as it is.
std::string errorBoxText(std::string message);

// What an error says: a standard exception's message, or "Unknown error".
std::string messageOf(std::exception_ptr error);

} // namespace quillet
