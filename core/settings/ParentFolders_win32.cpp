#include "core/settings/ParentFolders.h"

#include "core/shell/WindowsText.h"

#include <vector>

#include <windows.h>

namespace quillet {

void makeParentFolders(const std::string& path) {
    // Up from the file to the first folder that is there (a drive's root always is); then
    // down again, making each. The new folders take their security from the one above.
    std::wstring folder = windows_text::widen(path);
    std::vector<std::wstring> missing;
    for (;;) {
        const auto separator = folder.find_last_of(L"\\/");
        if (separator == std::wstring::npos)
            break;
        folder.resize(separator);
        if (folder.empty() || folder.back() == L':' || folder.back() == L'\\' ||
            folder.back() == L'/')
            break;
        if (::GetFileAttributesW(folder.c_str()) != INVALID_FILE_ATTRIBUTES)
            break;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND)
            break;
        missing.push_back(folder);
    }
    for (auto made = missing.rbegin(); made != missing.rend(); ++made) {
        if (!::CreateDirectoryW(made->c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return;
    }
}

} // namespace quillet
