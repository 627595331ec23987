#pragma once

#include "core/lists/TextList.h"
#include "core/settings/SettingsFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillet {

// A window's outer bounds, frame and caption included, in screen pixels.
struct OuterPlace {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const OuterPlace&) const = default;
};

// The Send/Receive window's settings: its outer bounds, its lists with their sort flags, and the
// port its UDP client sends to and its server listens on. Lists hold their items as the file
// has them, in its order.
struct SendFormSettings {
    OuterPlace place{100, 100, 400, 300};
    std::int32_t port = 8202;
    bool hostsSorted = false;
    bool messagesSorted = false;
    std::vector<std::string> hosts;
    std::vector<std::string> messages;
};

// Sections MsgBox, Hosts and Messages: read when the window is created, written each time
// the user closes it. A save that cannot write throws "Unable to write to <path>".
SendFormSettings loadSendFormSettings(const SettingsFile& settingsFile);
void saveSendFormSettings(const SettingsFile& settingsFile, const SendFormSettings& settings);

// Puts the loaded lists into the window's: each flag goes first, so that a sorted list comes up
// sorted whatever the file's order. The settings' items are moved out.
void restoreLists(SendFormSettings& settings, TextList& hosts, TextList& messages);
// The settings of a window with this place, port and lists, as a save writes them.
SendFormSettings settingsOf(OuterPlace place, std::int32_t port, const TextList& hosts,
                            const TextList& messages);

} // namespace quillet
