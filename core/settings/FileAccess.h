#pragma once

#include <cstddef>
#include <string>

// The settings store's reads of the file system, each system in a file of its own
// (FileAccess_posix.cpp, FileAccess_win32.cpp). Paths are the system's bytes on Linux and UTF-8
// on Windows.
namespace quillet::file_access {

enum class ReadResult { Missing, Read, Unreadable, Ignored };

// Far above the largest file the settings can make (two lists of a few thousand items of up to
// 2047 characters each come to some 15 MB): anything larger is no settings file.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{64} << 20;

// The whole file at `path` into `bytes`. A path that names no file is Missing; a folder, or a
// file that is there but cannot be read, is Unreadable. What is not an ordinary file (a pipe, a
// device, a socket, or a link to one) or holds more than kLargestSettingsFile bytes is Ignored,
// without waiting on it and without reading it whole: `bytes` is then empty.
ReadResult readWholeFile(const std::string& path, std::string& bytes);

// `path` made absolute against the current folder; as given when that cannot be done.
std::string fullPath(const std::string& path);

} // namespace quillet::file_access
