/*
 * Answers, for POSIX systems, where settings can be kept: the user's folder comes from environment
 * variables, and the checks on folders and files read permissions and ownership without changing
 * anything.
 */
#include "core/settings/SettingsPlace.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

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

bool fileWritable(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), W_OK) == 0;
}

bool fileReplaceable(const std::string& path) {
    struct stat file {};
    // lstat looks at a symbolic link itself, because a rename replaces the link and not the file
    // it points to.
    if (::lstat(path.c_str(), &file) != 0) {
        return true;
    }
    const auto slash = path.rfind('/');
    // "/quillet.ini" gives "/", and a bare "quillet.ini" gives ".".
    const std::string folder =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    struct stat parent {};
    if (::stat(folder.c_str(), &parent) != 0) {
        return false;
    }
    const uid_t self = ::geteuid();
    // Outside a sticky folder ownership does not matter here; write permission on the folder is
    // folderWritable's question.
    return !(parent.st_mode & S_ISVTX) || self == 0 || file.st_uid == self || parent.st_uid == self;
}

std::string userSettingsFolderForProcess() {
    return userSettingsFolder([](const char* name) { return std::getenv(name); });
}

} // namespace quillet
