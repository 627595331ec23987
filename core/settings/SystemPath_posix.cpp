/*
 * Finds the running program through /proc/self/exe, and names the separator Linux paths use.
 */
#include "core/settings/SystemPath.h"

#include <filesystem>

namespace quillet::system_path {

std::string executablePath() {
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

std::string_view folderSeparators() {
    return "/";
}

} // namespace quillet::system_path
