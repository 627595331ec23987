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

SettingsFile chooseSettingsFile(std::string_view executablePath, std::string_view userFolder,
                                const FolderWritable& writable, const FileWritable& fileWritable) {
    std::string beside = settingsPathFor(executablePath);
    std::string place = chooseSettingsPath(executablePath, userFolder, writable, fileWritable);
    if (place == beside)
        return SettingsFile(std::move(place));
    return SettingsFile(std::move(place), std::move(beside));
}

SettingsFile settingsFileForProcess(std::string_view executablePath) {
    // A folder that takes new files is no place to save in while the file there may not be
    // replaced.
    const std::string beside = settingsPathFor(executablePath);
    const auto writable = [&beside](const std::string& folder) {
        return folderWritable(folder) && fileReplaceable(beside);
    };
    // The user's folder is looked up only when the file beside the executable will not do: on
    // Windows the lookup starts COM, which the program otherwise needs long after start-up.
    if (writable(folderOf(beside)) || fileWritable(beside))
        return SettingsFile(beside);
    return chooseSettingsFile(executablePath, userSettingsFolderForProcess(), writable,
                              fileWritable);
}

} // namespace quillet
