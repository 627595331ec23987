/*
 * Answers, for Windows, where settings can be kept, by asking the system for its verdict instead
 * of trying a write. The checks on folders and files look at the attributes first and then pass
 * the right they need to one helper, which weighs the path's security descriptor against the
 * process's token. The user's folder comes from the shell's roaming application data.
 */
#include "core/settings/SettingsPlace.h"

#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include <vector>

#include <windows.h>

#include <shlobj.h>

namespace quillet {

namespace {

// Whether the process's own token is granted `right` on `path` by its security.
bool granted(const std::wstring& path, DWORD right) {
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    // The first call only asks for the size: it fails for want of a buffer but sets needed. If
    // that stays 0, the descriptor cannot be read, which counts as not granted.
    DWORD needed = 0;
    ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
    if (needed == 0)
        return false;
    std::vector<unsigned char> descriptor(needed);
    if (!::GetFileSecurityW(path.c_str(), parts, descriptor.data(), needed, &needed))
        return false;

    HANDLE processToken = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(),
                            TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_IMPERSONATE |
                                STANDARD_RIGHTS_READ,
                            &processToken))
        return false;
    const WindowsHandle ownToken(processToken);
    // AccessCheck accepts only an impersonation token, while a process carries a primary one,
    // hence the duplicate.
    HANDLE impersonationToken = nullptr;
    if (!::DuplicateToken(ownToken.get(), SecurityImpersonation, &impersonationToken))
        return false;
    const WindowsHandle token(impersonationToken);

    GENERIC_MAPPING mapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                            FILE_ALL_ACCESS};
    // AccessCheck takes no generic rights, so they are mapped to file rights first; a specific
    // right such as FILE_ADD_FILE passes through unchanged.
    DWORD wanted = right;
    ::MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegesSize = sizeof privileges;
    DWORD grantedRights = 0;
    BOOL allowed = FALSE;
    // The return value says only that the check ran; the verdict is in allowed, so both must be
    // true.
    return ::AccessCheck(descriptor.data(), token.get(), wanted, &mapping, &privileges,
                         &privilegesSize, &grantedRights, &allowed) &&
           allowed;
}

} // namespace

bool folderWritable(const std::string& folder) {
    // The folder's read-only attribute does not stop a file being added; its security does.
    // Asked of the system with the process's own token, so nothing is written to find out.
    const std::wstring wide = windows_text::widen(folder);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    return granted(wide, FILE_ADD_FILE);
}

bool fileWritable(const std::string& path) {
    // A read-only file is never written (ReplacementFile_win32.cpp), whatever its security.
    const std::wstring wide = windows_text::widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
        return false;
    return granted(wide, FILE_WRITE_DATA);
}

bool fileReplaceable(const std::string& path) {
    const std::wstring wide = windows_text::widen(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    // The folder's root keeps its separator: "C:\".
    const auto separator = wide.find_last_of(L"\\/");
    // "C:\a\quillet.ini" gives "C:\a", but "C:\quillet.ini" has its separator at index 2 and gives
    // "C:\", since a bare "C:" would mean the drive's current folder.
    const std::wstring folder = separator == std::wstring::npos
                                    ? L"."
                                    : wide.substr(0, separator == 2 ? separator + 1 : separator);
    return granted(wide, DELETE) || granted(folder, FILE_DELETE_CHILD);
}

std::string userSettingsFolderForProcess() {
    // The shell allocates this string and the caller frees it, even after a failed call;
    // CoTaskMemFree accepts null, so one call serves both outcomes.
    PWSTR roaming = nullptr;
    std::string folder;
    if (SUCCEEDED(
            ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &roaming)) &&
        roaming && *roaming)
        folder = windows_text::narrow(roaming) + "\\Quillet";
    ::CoTaskMemFree(roaming);
    return folder;
}

} // namespace quillet
