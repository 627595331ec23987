#include "core/settings/GatewaySettings.h"

#include "core/settings/IniStore.h"

namespace quillet {

std::string loadGatewayHost(const SettingsFile& settings) {
    IniStore store(settings.path, settings.startingFile);
    std::string host = store.readString("DUN", "Gateway", "");
    store.close();
    return host;
}

void saveGatewayHost(const SettingsFile& settings, std::string_view gatewayHost) {
    IniStore store(settings.path, settings.startingFile);
    store.writeString("DUN", "Gateway", gatewayHost);
    // Ends without a flush: the new file is in place when close returns, only its folder
    // entry is not forced to the disk.
    store.close();
}

} // namespace quillet
