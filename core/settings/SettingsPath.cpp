/*
 * Derives the settings file's path from the executable's by text alone, without asking the file
 * system.
 */
#include "core/settings/SettingsPath.h"

#include "core/settings/SystemPath.h"

namespace quillet {

std::string settingsPathFor(std::string_view executablePath) {
    const auto separator = executablePath.find_last_of(system_path::folderSeparators());
    const auto nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    auto dot = executablePath.rfind('.');
    // A dot in a folder's name is no extension: "/opt/app.d/tool" gives "/opt/app.d/tool.ini".
    if (dot == std::string_view::npos || dot < nameStart) {
        dot = executablePath.size();
    }
    return std::string(executablePath.substr(0, dot)) + ".ini";
}

} // namespace quillet
