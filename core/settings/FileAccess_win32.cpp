#include "core/settings/FileAccess.h"

#include "core/settings/FileOpenFlags_win32.h"
#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include <algorithm>

#include <windows.h>

namespace quillet::file_access {

ReadResult readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // Others may read, write or replace the file meanwhile, as on Linux.
    const WindowsHandle file(::CreateFileW(windows_text::widen(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, kOpenFlags, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened this way and says "access denied": Unreadable, as on Linux.
        // A pipe whose every instance is taken is busy: not a file either way.
        if (error == ERROR_PIPE_BUSY)
            return ReadResult::Ignored;
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                   ? ReadResult::Missing
                   : ReadResult::Unreadable;
    }
    // A pipe or a device (a name such as "CON" or "NUL" is one in any folder) would keep the
    // read waiting, or never end.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return ReadResult::Ignored;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return ReadResult::Unreadable;
    if (size.QuadPart > static_cast<LONGLONG>(kLargestSettingsFile))
        return ReadResult::Ignored;
    // Read straight into place; the size is a hint only, the file may change meanwhile. One
    // byte beyond the largest shows a file that has grown past it.
    std::size_t used = 0;
    bytes.resize(static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0) + 1);
    for (;;) {
        if (used == bytes.size())
            bytes.resize(std::min(bytes.size() * 2, kLargestSettingsFile + 1));
        const DWORD wanted = static_cast<DWORD>(bytes.size() - used);
        DWORD count = 0;
        if (!::ReadFile(file.get(), bytes.data() + used, wanted, &count, nullptr)) {
            bytes.clear();
            return ReadResult::Unreadable;
        }
        used += count;
        if (used > kLargestSettingsFile) {
            bytes.clear();
            return ReadResult::Ignored;
        }
        if (count == 0) {
            bytes.resize(used);
            return ReadResult::Read;
        }
    }
}

std::string fullPath(const std::string& path) {
    const std::wstring wide = windows_text::widen(path);
    const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    return windows_text::narrow(full);
}

} // namespace quillet::file_access
