#include "core/settings/ReplacementFile.h"

#include "core/settings/FileOpenFlags_win32.h"
#include "core/settings/TemporaryName.h"
#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <windows.h>

namespace quillet {
namespace {

[[noreturn]] void fail(const std::string& what, DWORD error = ::GetLastError()) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

std::wstring uniqueName(const std::wstring& base) {
    static std::atomic<unsigned> counter{0};
    return windows_text::widen(
        temporary_name::make(windows_text::narrow(base), ::GetCurrentProcessId(), ++counter));
}

bool processEnded(unsigned long process) {
    const WindowsHandle handle(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process)));
    if (!handle.valid())
        return ::GetLastError() == ERROR_INVALID_PARAMETER;
    return ::WaitForSingleObject(handle.get(), 0) == WAIT_OBJECT_0;
}

// Temporary files of saves whose process has ended (killed midway, or the machine went down);
// those of a save that is still going on stay. Quiet: what cannot be removed stays.
void removeLeftovers(const std::wstring& folder, const std::wstring& name) {
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = folder + L"." + name + L".save-*.tmp";
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const auto process = temporary_name::owner(windows_text::narrow(found.cFileName),
                                                   windows_text::narrow(name));
        if (process && processEnded(*process) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::DeleteFileW((folder + found.cFileName).c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// What a replaced file keeps of the old one's attributes; read-only never gets this far.
constexpr DWORD keptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The old file's access list, and its owner and group where this user may set them (an owner
// other than oneself takes a privilege), go to the new one. Quiet: what cannot be kept is left
// as the folder gives it, as for any program that replaces a file.
void keepSecurity(const std::wstring& from, const std::wstring& to) {
    const SECURITY_INFORMATION all =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    ::GetFileSecurityW(from.c_str(), all, nullptr, 0, &needed);
    if (needed == 0)
        return;
    std::vector<unsigned char> descriptor(needed);
    if (!::GetFileSecurityW(from.c_str(), all, descriptor.data(), needed, &needed))
        return;
    const SECURITY_INFORMATION tries[] = {
        all, GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, DACL_SECURITY_INFORMATION};
    for (const SECURITY_INFORMATION parts : tries) {
        if (::SetFileSecurityW(to.c_str(), parts, descriptor.data()))
            return;
    }
}

// An antivirus or the indexer that opens the old file for a moment, without letting others delete
// it, refuses the replace until it lets go: tried again a few times, a little over a second in
// all, before the save fails.
bool replaceWithRetries(const std::wstring& from, const std::wstring& to, DWORD flags) {
    constexpr DWORD waits[] = {20, 40, 80, 160, 320, 500};
    for (const DWORD wait : waits) {
        if (::MoveFileExW(from.c_str(), to.c_str(), flags))
            return true;
        const DWORD error = ::GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
            error != ERROR_LOCK_VIOLATION)
            return false;
        ::Sleep(wait);
    }
    return ::MoveFileExW(from.c_str(), to.c_str(), flags);
}

// Pieces are gathered into writes of this size rather than one call each.
constexpr std::size_t writeChunk = 64 * 1024;

} // namespace

// On Windows the temporary file is named from the start, beside the target, and put in place by
// MoveFileExW, which replaces the old file in one step; a killed process leaves it behind, for the
// next save to remove. In a folder that takes no new file, an existing file that may be written is
// written in place instead.
struct ReplacementFile::Parts {
    std::string path; // for messages
    std::wstring target;
    std::wstring temporaryName; // empty once renamed or removed
    WindowsHandle file;
    bool inPlace = false;
    bool committed = false;

    void openInPlace();
    void write(const std::vector<std::string_view>& contents);
    void commitInPlace(const std::vector<std::string_view>& contents);
    void discardTemporary() noexcept;
};

ReplacementFile::ReplacementFile(const std::string& target) : parts_(std::make_unique<Parts>()) {
    auto& p = *parts_;
    p.path = target;
    p.target = windows_text::widen(target);
    const auto separator = p.target.find_last_of(L"\\/");
    const std::wstring folder =
        separator == std::wstring::npos ? L"" : p.target.substr(0, separator + 1);
    const std::wstring name =
        separator == std::wstring::npos ? p.target : p.target.substr(separator + 1);
    if (name.empty())
        fail(target, ERROR_DIRECTORY);

    const DWORD attributes = ::GetFileAttributesW(p.target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY)
            fail(target, ERROR_DIRECTORY);
        // A file the user made read-only stays as it is, although the folder would let a
        // rename replace it.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            fail(target, ERROR_ACCESS_DENIED);
    } else if (const DWORD error = ::GetLastError();
               error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
        fail(target, error);
    }

    removeLeftovers(folder, name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = folder + uniqueName(name);
        p.file.reset(::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   file_access::kOpenFlags, nullptr));
        if (p.file.valid()) {
            p.temporaryName = candidate;
            break;
        }
        const DWORD error = ::GetLastError();
        if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES) {
            p.openInPlace();
            return;
        }
        if (error != ERROR_FILE_EXISTS)
            fail(target, error);
    }
    if (!p.file.valid())
        fail(target, ERROR_FILE_EXISTS);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        keepSecurity(p.target, p.temporaryName);
        if (attributes & keptAttributes)
            ::SetFileAttributesW(p.temporaryName.c_str(), attributes & keptAttributes);
    }
}

ReplacementFile::~ReplacementFile() {
    parts_->discardTemporary();
}

void ReplacementFile::Parts::openInPlace() {
    file.reset(::CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             file_access::kOpenFlags, nullptr));
    if (!file.valid())
        fail(path);
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        fail(path, ERROR_INVALID_FUNCTION);
    inPlace = true;
}

void ReplacementFile::Parts::write(const std::vector<std::string_view>& contents) {
    std::string chunk;
    chunk.reserve(writeChunk);
    const auto put = [this](std::string_view bytes) {
        while (!bytes.empty()) {
            const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file.get(), bytes.data(), wanted, &written, nullptr))
                fail(path);
            bytes.remove_prefix(written);
        }
    };
    for (const std::string_view piece : contents) {
        if (chunk.size() + piece.size() > writeChunk) {
            put(chunk);
            chunk.clear();
        }
        if (piece.size() >= writeChunk)
            put(piece);
        else
            chunk += piece;
    }
    put(chunk);
}

void ReplacementFile::commit(const std::vector<std::string_view>& contents, bool durable) {
    auto& p = *parts_;
    if (p.committed || !p.file.valid())
        throw std::logic_error("ReplacementFile committed twice");
    if (p.inPlace) {
        p.commitInPlace(contents);
        p.committed = true;
        return;
    }
    p.write(contents);
    if (!::FlushFileBuffers(p.file.get()))
        fail(p.path);
    p.file.reset();
    // Write-through: the call returns once the replace itself is on the disk.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (!replaceWithRetries(p.temporaryName, p.target, flags))
        fail(p.path);
    p.temporaryName.clear();
    p.committed = true;
}

// Not in one step: a crash midway leaves a mix of old and new. A longer file takes its room
// first, so that a full disk refuses the save before the old contents are touched; a shorter one
// is cut to its length last. Always on the disk before it returns.
void ReplacementFile::Parts::commitInPlace(const std::vector<std::string_view>& contents) {
    LARGE_INTEGER length{};
    for (const std::string_view piece : contents)
        length.QuadPart += static_cast<LONGLONG>(piece.size());
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size))
        fail(path);
    if (length.QuadPart > size.QuadPart &&
        (!::SetFilePointerEx(file.get(), length, nullptr, FILE_BEGIN) ||
         !::SetEndOfFile(file.get())))
        fail(path);
    if (!::SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN))
        fail(path);
    write(contents);
    if (!::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get()))
        fail(path);
}

void ReplacementFile::Parts::discardTemporary() noexcept {
    file.reset();
    if (!temporaryName.empty()) {
        ::DeleteFileW(temporaryName.c_str());
        temporaryName.clear();
    }
}

} // namespace quillet
