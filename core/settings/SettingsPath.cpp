#include "core/settings/SettingsPath.h"

namespace quillet {

std::string settingsPathFor(std::string_view executablePath) {
    const auto slash = executablePath.rfind('/');
    const auto nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    auto dot = executablePath.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) {
        dot = executablePath.size();
    }
    return std::string(executablePath.substr(0, dot)) + ".ini";
}

} // namespace quillet
