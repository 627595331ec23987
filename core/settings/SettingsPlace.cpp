#include "core/settings/SettingsPlace.h"

#include "core/settings/SettingsPath.h"
#include "core/settings/SystemPath.h"

namespace quillet {
namespace {

std::string folderOf(std::string_view path) {
    const auto separator = path.find_last_of(system_path::folderSeparators());
    if (separator == std::string_view::npos) {
        return ".";
    }
    // The root keeps its separator: "/" and "C:\".
    const bool root = separator == 0 || (separator == 2 && path[1] == ':');
    return std::string(path.substr(0, root ? separator + 1 : separator));
}

} // namespace

std::string chooseSettingsPath(std::string_view executablePath, std::string_view userFolder,
                               const FolderWritable& writable, const FileWritable& fileWritable) {
    std::string beside = settingsPathFor(executablePath);
    if (userFolder.empty() || writable(folderOf(beside)) || fileWritable(beside)) {
        return beside;
    }
    return std::string(userFolder) + system_path::folderSeparators().front() +
           std::string(kUserSettingsFile);
}

std::string settingsPathForProcess(std::string_view executablePath) {
    return chooseSettingsPath(executablePath, userSettingsFolderForProcess(), folderWritable,
                              fileWritable);
}

} // namespace quillet
