#pragma once

#include <string>
#include <string_view>

namespace quillet {

// The settings file that belongs to an executable: its path with the file name's extension
// (from the name's last "." on) replaced by ".ini", or ".ini" appended to a name without one.
// The running program's own path is system_path::executablePath().
std::string settingsPathFor(std::string_view executablePath);

} // namespace quillet
