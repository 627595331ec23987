/*
 * Climbs from the file's folder until one exists or cannot be checked, then creates the missing
 * ones from the top down, as each needs its parent.
 */
#include "core/settings/ParentFolders.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace quillet {

void makeParentFolders(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> missing;
    for (fs::path folder = fs::path(path).parent_path();
         !folder.empty() && !fs::exists(folder, error) && !error; folder = folder.parent_path()) {
        missing.push_back(folder);
        // A root is its own parent, so the climb would never end.
        if (folder == folder.parent_path()) {
            break;
        }
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        if (!fs::create_directory(*folder, error)) {
            return;
        }
        fs::permissions(*folder, fs::perms::owner_all, error);
    }
}

} // namespace quillet
