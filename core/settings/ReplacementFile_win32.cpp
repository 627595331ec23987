#include "core/settings/ReplacementFile.h"

#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <system_error>

#include <windows.h>

namespace quillet {
namespace {

[[noreturn]] void fail(const std::string& what, DWORD error = ::GetLastError()) {
    throw std::system_error(static_cast<int>(error), std::system_category(), what);
}

std::wstring uniqueName(const std::wstring& base) {
    static std::atomic<unsigned> counter{0};
    return L"." + base + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
           std::to_wstring(++counter) + L".tmp";
}

// What a replaced file keeps of the old one's attributes; read-only never gets this far.
constexpr DWORD keptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Pieces are gathered into writes of this size rather than one call each.
constexpr std::size_t writeChunk = 64 * 1024;

} // namespace

// On Windows the temporary file is named from the start, beside the target, and put in place by
// MoveFileExW, which replaces the old file in one step; a killed process leaves it behind.
struct ReplacementFile::Parts {
    std::string path; // for messages
    std::wstring target;
    std::wstring temporaryName; // empty once renamed or removed
    WindowsHandle file;
    bool committed = false;

    void write(const std::vector<std::string_view>& contents);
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

    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::wstring candidate = folder + uniqueName(name);
        p.file.reset(::CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (p.file.valid()) {
            p.temporaryName = candidate;
            break;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            fail(target);
    }
    if (!p.file.valid())
        fail(target, ERROR_FILE_EXISTS);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & keptAttributes))
        ::SetFileAttributesW(p.temporaryName.c_str(), attributes & keptAttributes);
}

ReplacementFile::~ReplacementFile() {
    parts_->discardTemporary();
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
    p.write(contents);
    if (!::FlushFileBuffers(p.file.get()))
        fail(p.path);
    p.file.reset();
    // Write-through: the call returns once the replace itself is on the disk.
    const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
    if (!::MoveFileExW(p.temporaryName.c_str(), p.target.c_str(), flags))
        fail(p.path);
    p.temporaryName.clear();
    p.committed = true;
}

void ReplacementFile::Parts::discardTemporary() noexcept {
    file.reset();
    if (!temporaryName.empty()) {
        ::DeleteFileW(temporaryName.c_str());
        temporaryName.clear();
    }
}

} // namespace quillet
