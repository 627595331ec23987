#pragma once

#include <string>

namespace quillet {

// Makes the folders above `path` that are missing, readable by their owner alone (as a user's
// configuration folder is), so that a file can be saved where no folder was before. Quiet: a
// folder that cannot be made shows when the file itself is written.
void makeParentFolders(const std::string& path);

} // namespace quillet
