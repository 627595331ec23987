#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillet {

// Whether the settings store could save a file in a folder: it puts a new file there and
// renames it over the old one, so the folder itself must be writable.
using FolderWritable = std::function<bool(const std::string& folder)>;

// Gives an environment variable's value, or nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// Where the settings file lives. Beside the executable, named after it (settingsPathFor),
// whenever the executable's folder can be written: a copy run from a folder of its own keeps
// its settings with it. Otherwise, as for a program installed system-wide, in the user's own
// folder for settings, when there is one. Decided by looking only: nothing is written.
std::string chooseSettingsPath(std::string_view executablePath, std::string_view userFolder,
                               const FolderWritable& writable);

// The user's folder for Quillet's settings: $XDG_CONFIG_HOME/quillet, or ~/.config/quillet when
// that is not set (or not an absolute path); empty when HOME is not set either.
std::string userSettingsFolder(const Environment& environment);

// The name of the settings file in the user's folder.
inline constexpr std::string_view kUserSettingsFile = "quillet.ini";

// The real answer of the system for the running process.
bool folderWritable(const std::string& folder);

// The place for this process: the executable at `executablePath`, its environment, its
// file system.
std::string settingsPathForProcess(std::string_view executablePath);

} // namespace quillet
