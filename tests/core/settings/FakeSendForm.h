#pragma once

#include "core/settings/SendFormSettings.h"

#include <string>

namespace quillet::testing {

// The Send/Receive window as its settings see it: loads and saves as the windows do.
struct FakeSendForm {
    void load(const SettingsFile& path) {
        SendFormSettings settings = loadSendFormSettings(path);
        place = settings.place;
        clientPort = serverPort = settings.port;
        restoreLists(settings, hosts, messages);
    }
    void save(const SettingsFile& path) const {
        saveSendFormSettings(path, settingsOf(place, clientPort, hosts, messages));
    }
    void setBounds(std::int32_t top, std::int32_t left, std::int32_t height, std::int32_t width) {
        place = {left, top, width, height};
    }
    std::int32_t top() const { return place.top; }

    OuterPlace place;
    std::int32_t clientPort = 0;
    std::int32_t serverPort = 0;
    TextList hosts;
    TextList messages;
};

} // namespace quillet::testing
