#pragma once

#include <optional>
#include <string>
#include <string_view>

// The names of the temporary files a save makes beside the settings file, on every system: a
// save that is killed leaves its file behind, and the next save knows it by its name.
namespace quillet::temporary_name {

// ".<target>.save-<process>-<count>.tmp", for instance ".quillet.ini.save-4711-1.tmp".
std::string make(std::string_view target, unsigned long process, unsigned count);

// The process that made `name`, when `name` is a temporary file of a save of `target`.
std::optional<unsigned long> owner(std::string_view name, std::string_view target);

} // namespace quillet::temporary_name
