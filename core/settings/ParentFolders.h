#pragma once

#include <string>

namespace quillet {

// Makes the folders above `path` that are missing, so that a file can be saved where no folder
// was before: on Linux readable by their owner alone (as a user's configuration folder is), on
// Windows with the security of the folder above (ParentFolders_posix.cpp,
// ParentFolders_win32.cpp). Quiet: a
// folder that cannot be made shows when the file itself is written.
void makeParentFolders(const std::string& path);

} // namespace quillet
