#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quillet {

// Where a file that comes with the program lies: beside the executable, as in the build folder
// and in a copy run from a folder of its own; otherwise in the program's data folder of an
// installation, `dataFolderFromExecutable` being that folder relative to the executable's
// ("../share/quillet" for /usr/bin and /usr/share/quillet). When neither has it, the path
// beside the executable, so that whoever opens it reports that file missing.
std::string installedFilePath(std::string_view executableFolder, std::string_view name,
                              std::string_view dataFolderFromExecutable,
                              const std::function<bool(const std::string&)>& exists);

} // namespace quillet
