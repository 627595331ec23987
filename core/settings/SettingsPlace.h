#pragma once

#include "core/settings/SettingsFile.h"

#include <functional>
#include <string>
#include <string_view>

// Where the settings file lives. The rule is shared; what the system answers (is a folder
// writable, where is the user's own folder) sits in one file per system
// (SettingsPlace_posix.cpp, SettingsPlace_win32.cpp).
namespace quillet {

// Whether the settings store could save a file in a folder: it puts a new file there and
// renames it over the old one, so the folder itself must be writable.
using FolderWritable = std::function<bool(const std::string& folder)>;

// Whether a settings file that is there could be saved where it is: in a folder that takes no
// new file, the store writes an ordinary file that may be written in place.
using FileWritable = std::function<bool(const std::string& path)>;

// Gives an environment variable's value, or nullptr when it is not set.
using Environment = std::function<const char*(const char* name)>;

// Beside the executable, named after it (settingsPathFor), whenever the executable's folder can
// be written, or the file there can be written in place: a copy run from a folder of its own
// keeps its settings with it. Otherwise, as for a program installed system-wide,
// kUserSettingsFile in the user's own folder for settings, when there is one. Decided by
// looking only: nothing is written.
std::string chooseSettingsPath(std::string_view executablePath, std::string_view userFolder,
                               const FolderWritable& writable, const FileWritable& fileWritable);

// Linux: the user's folder for Quillet's settings, $XDG_CONFIG_HOME/quillet, or
// ~/.config/quillet when that is not set (or not an absolute path); empty when HOME is not set
// either.
std::string userSettingsFolder(const Environment& environment);

// The name of the settings file in the user's folder.
inline constexpr std::string_view kUserSettingsFile = "quillet.ini";

// The real answer of the system for the running process, without writing anything: on Linux
// the folder's write and search permission, on Windows the right to add a file to it under the
// process's own access token.
bool folderWritable(const std::string& folder);

// Likewise for a file: an ordinary file (not read-only on Windows) that this process may write.
bool fileWritable(const std::string& path);

// Whether a save could put a new file in the place of the one at `path` (true when there is none):
// where users may add files but not remove each other's (a ProgramData-like folder on Windows, a
// sticky folder on Linux), another user's file may not be replaced. On Windows the right to delete
// it (DELETE on the file or FILE_DELETE_CHILD on its folder); on Linux, in a sticky folder, owning
// the file or the folder.
bool fileReplaceable(const std::string& path);

// The user's folder for Quillet's settings on this system; empty when there is none.
std::string userSettingsFolderForProcess();

// The place as chooseSettingsPath gives it; when that is the user's file, the settings start from
// the file beside the executable until the user's file exists.
SettingsFile chooseSettingsFile(std::string_view executablePath, std::string_view userFolder,
                                const FolderWritable& writable, const FileWritable& fileWritable);

// The place for this process: the executable at `executablePath`, its user, its file system.
SettingsFile settingsFileForProcess(std::string_view executablePath);

} // namespace quillet
