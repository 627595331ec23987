#pragma once

#include <string>
#include <string_view>

namespace quillet {

// Section DUN, key Gateway: the gateway's address as the user typed it.
std::string loadGatewayHost(const std::string& settingsPath);
// Throws "Unable to write to <path>" when the file cannot be written.
void saveGatewayHost(const std::string& settingsPath, std::string_view gatewayHost);

} // namespace quillet
