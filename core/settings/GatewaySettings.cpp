#include "core/settings/GatewaySettings.h"

#include "core/settings/IniStore.h"

namespace quillet {

std::string loadGatewayHost(const std::string& settingsPath) {
    IniStore store(settingsPath);
    std::string host = store.readString("DUN", "Gateway", "");
    store.close();
    return host;
}

void saveGatewayHost(const std::string& settingsPath, std::string_view gatewayHost) {
    IniStore store(settingsPath);
    store.writeString("DUN", "Gateway", gatewayHost);
    // No flush: the program is on its way out, and the new file is in place all the same.
    store.close();
}

} // namespace quillet
