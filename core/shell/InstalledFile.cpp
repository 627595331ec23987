/*
 * Picks between two candidate paths by asking `exists`, with the one beside the executable tried
 * first.
 */
#include "core/shell/InstalledFile.h"

namespace quillet {

std::string installedFilePath(std::string_view executableFolder, std::string_view name,
                              std::string_view dataFolderFromExecutable,
                              const std::function<bool(const std::string&)>& exists) {
    const std::string folder = std::string(executableFolder) + "/";
    std::string beside = folder + std::string(name);
    if (exists(beside) || dataFolderFromExecutable.empty()) {
        return beside;
    }
    std::string installed =
        folder + std::string(dataFolderFromExecutable) + "/" + std::string(name);
    // From "/usr/bin" and "../share/quillet" the second candidate starts
    // "/usr/bin/../share/quillet/"; the ".." is left for the system to resolve.
    return exists(installed) ? installed : beside;
}

} // namespace quillet
