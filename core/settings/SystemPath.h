#pragma once

#include <string>
#include <string_view>

// Paths as this system has them, each system in a file of its own (SystemPath_posix.cpp,
// SystemPath_win32.cpp). A path is the system's bytes on Linux and UTF-8 on Windows, so that a
// folder with any characters in its name works on both.
namespace quillet::system_path {

// The full path of the running program's own file.
std::string executablePath();

// The characters that end a folder's name in a path: "/" on Linux; "\" and "/" on Windows.
std::string_view folderSeparators();

} // namespace quillet::system_path
