#pragma once

#include "core/settings/SettingsFile.h"

#include <string>
#include <string_view>

namespace quillet {

// Section DUN, key Gateway: the gateway's address as the user typed it.
std::string loadGatewayHost(const SettingsFile& settings);
// Throws "Unable to write to <path>" when the file cannot be written.
void saveGatewayHost(const SettingsFile& settings, std::string_view gatewayHost);

} // namespace quillet
