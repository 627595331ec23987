#include "core/settings/SystemPath.h"

#include "core/shell/WindowsText.h"

#include <system_error>

#include <windows.h>

namespace quillet::system_path {

std::string executablePath() {
    // The path may be longer than MAX_PATH; a buffer that was too small comes back full.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                    "GetModuleFileNameW");
        if (length < path.size()) {
            path.resize(length);
            return windows_text::narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string_view folderSeparators() {
    return "\\/";
}

} // namespace quillet::system_path
