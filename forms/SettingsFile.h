#pragma once

#include <string>

// The settings file beside the running executable.
std::string settingsFilePath();
