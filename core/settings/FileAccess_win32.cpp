#include "core/settings/FileAccess.h"

#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include <algorithm>

#include <windows.h>

namespace quillet::file_access {

ReadResult readWholeFile(const std::string& path, std::string& bytes) {
    // Others may read, write or replace the file meanwhile, as on Linux.
    const WindowsHandle file(::CreateFileW(windows_text::widen(path).c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        const DWORD error = ::GetLastError();
        // A folder cannot be opened this way and says "access denied": Unreadable, as on Linux.
        return (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                   ? ReadResult::Missing
                   : ReadResult::Unreadable;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        return ReadResult::Unreadable;
    // Read straight into place; the size is a hint only, the file may change meanwhile.
    std::size_t used = 0;
    bytes.resize(static_cast<std::size_t>(size.QuadPart > 0 ? size.QuadPart : 0) + 1);
    for (;;) {
        if (used == bytes.size())
            bytes.resize(bytes.size() * 2);
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - used, 1u << 30));
        DWORD count = 0;
        if (!::ReadFile(file.get(), bytes.data() + used, wanted, &count, nullptr))
            return ReadResult::Unreadable;
        if (count == 0) {
            bytes.resize(used);
            return ReadResult::Read;
        }
        used += count;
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
