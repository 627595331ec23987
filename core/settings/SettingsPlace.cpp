#include "core/settings/SettingsPlace.h"

#include "core/settings/SettingsPath.h"

#include <cstdlib>
#include <unistd.h>

namespace quillet {
namespace {

std::string folderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return ".";
    }
    return slash == 0 ? "/" : std::string(path.substr(0, slash));
}

} // namespace

std::string chooseSettingsPath(std::string_view executablePath, std::string_view userFolder,
                               const FolderWritable& writable) {
    std::string beside = settingsPathFor(executablePath);
    if (userFolder.empty() || writable(folderOf(beside))) {
        return beside;
    }
    return std::string(userFolder) + "/" + std::string(kUserSettingsFile);
}

std::string userSettingsFolder(const Environment& environment) {
    // Relative paths in the variable are invalid and are passed over.
    if (const char* config = environment("XDG_CONFIG_HOME"); config && *config == '/') {
        return std::string(config) + "/quillet";
    }
    if (const char* home = environment("HOME"); home && *home) {
        return std::string(home) + "/.config/quillet";
    }
    return {};
}

bool folderWritable(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string settingsPathForProcess(std::string_view executablePath) {
    return chooseSettingsPath(
        executablePath, userSettingsFolder([](const char* name) { return std::getenv(name); }),
        folderWritable);
}

} // namespace quillet
