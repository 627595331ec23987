#pragma once

#include <string>

// The settings store's reads of the file system, each system in a file of its own
// (FileAccess_posix.cpp, FileAccess_win32.cpp). Paths are the system's bytes on Linux and UTF-8
// on Windows.
namespace quillet::file_access {

enum class ReadResult { Missing, Read, Unreadable };

// The whole file at `path` into `bytes`. A path that names no file is Missing; a folder, or a
// file that is there but cannot be read, is Unreadable.
ReadResult readWholeFile(const std::string& path, std::string& bytes);

// `path` made absolute against the current folder; as given when that cannot be done.
std::string fullPath(const std::string& path);

} // namespace quillet::file_access
