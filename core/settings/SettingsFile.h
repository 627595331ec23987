#pragma once

#include <string>
#include <utility>

namespace quillet {

// Where the settings are saved, and where they start from while that file does not exist yet:
// a copy installed where it may not write saves to the user's own file, and until the first save
// makes it, reads the file beside the program (an administrator's gateway and host list, a
// portable copy's lists), which it never writes. A plain path starts from nothing else.
struct SettingsFile {
    SettingsFile(std::string savedTo, std::string startingFrom = {})
        : path(std::move(savedTo)), startingFile(std::move(startingFrom)) {}
    SettingsFile(const char* savedTo) : path(savedTo) {}

    std::string path;
    std::string startingFile; // empty: none

    bool operator==(const SettingsFile&) const = default;
};

} // namespace quillet
