#pragma once

#include "core/settings/SendFormSettingsTarget.h"

#include "core/settings/SettingsFile.h"

#include <string>

namespace quillet {

// Sections MsgBox, Hosts and Messages: read when the window is created, written each time
// the user closes it. A save that cannot write throws "Unable to write to <path>".
void loadSendFormSettings(const SettingsFile& settingsFile, SendFormSettingsTarget& target);
void saveSendFormSettings(const SettingsFile& settingsFile, SendFormSettingsTarget& target);

} // namespace quillet
