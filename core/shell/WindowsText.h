#pragma once

#include <string>
#include <string_view>

// Text between core and the wide-character Windows API (Windows build only). Core's own texts on
// Windows (paths, error descriptions) are UTF-8, so a folder with any characters in its name
// survives the trip; datagram payloads stay bytes and never pass through here.
namespace quillet::windows_text {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// The system's description of error `code` (FormatMessageW) without its closing line break;
// empty when the system has none.
std::string systemMessage(unsigned long code);

} // namespace quillet::windows_text
