#include "core/settings/GatewaySettings.h"
#include "core/settings/TemporaryName.h"
#include "core/shell/WindowsHandle.h"
#include "core/shell/WindowsText.h"

#include "tests/core/settings/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include <windows.h>

#include <sddl.h>

namespace quillet {
namespace {

// Under Wine the test runs as the Linux user that started it, usually root, whom no access list
// stops: the folder is then made immutable on the Linux side (chattr), which stops root too.
// On Windows its access list lets everyone read it and add nothing, the file inside keeping its
// own.
class LockedFolder final {
public:
    explicit LockedFolder(const std::string& folder) : folder_(windows_text::widen(folder)) {
        started_ = wineUnixName() ? chattr('+') : setAccess(L"D:P(A;;0x1200a9;;;WD)");
        locked_ = started_ && waitUntil(false);
    }
    ~LockedFolder() {
        if (!started_)
            return;
        wineUnixName() ? chattr('-') : setAccess(L"D:P(A;OICI;GA;;;WD)");
        waitUntil(true);
        // A probe made just before the lock took hold could not be removed then.
        WIN32_FIND_DATAW found{};
        const HANDLE search = ::FindFirstFileW((folder_ + L"\\probe-*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do
                ::DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
            while (::FindNextFileW(search, &found));
            ::FindClose(search);
        }
    }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Whether the folder now refuses new files.
    bool locked() const { return locked_; }

private:
    using UnixName = char*(CDECL*)(LPCWSTR);
    static UnixName wineUnixName() {
        return reinterpret_cast<UnixName>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    }

    bool takesNewFiles() const {
        static int count = 0;
        const std::wstring probe = folder_ + L"\\probe-" + std::to_wstring(++count);
        const WindowsHandle file(::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid())
            return false;
        ::DeleteFileW(probe.c_str());
        return true;
    }

    // Wine does not follow a Linux program to its end: its effect is waited for instead.
    bool waitUntil(bool takingNewFiles) const {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (takesNewFiles() == takingNewFiles)
                return true;
            ::Sleep(50);
        }
        return false;
    }

    bool chattr(char sign) const {
        char* unix = wineUnixName()(folder_.c_str());
        if (unix == nullptr)
            return false;
        std::wstring command =
            L"chattr " + std::wstring(1, sign) + L"i " + windows_text::widen(unix);
        ::HeapFree(::GetProcessHeap(), 0, unix);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!::CreateProcessW(L"Z:\\usr\\bin\\chattr", command.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, &startup, &process))
            return false;
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
        return true;
    }

    bool setAccess(const wchar_t* dacl) const {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(dacl, SDDL_REVISION_1,
                                                                    &descriptor, nullptr))
            return false;
        const BOOL set = ::SetFileSecurityW(folder_.c_str(), DACL_SECURITY_INFORMATION, descriptor);
        ::LocalFree(descriptor);
        return set;
    }

    std::wstring folder_;
    bool started_ = false;
    bool locked_ = false;
};

// A folder that takes no new file, with a file in it that may be written: saves go through,
// written in place (the tail of a longer old file cut off), and nothing is left beside it.
TEST(HostileFile, AWritableFileInALockedFolderIsSavedInPlace) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    testing::writeBytes(
        path, "[DUN]\r\nGateway=10.0.0.1\r\n[Messages]\r\n0=" + std::string(300, 'm') + "\r\n");
    const LockedFolder lock(dir.path());
    if (!lock.locked())
        GTEST_SKIP() << "cannot lock a folder here";
    const std::vector<std::string> names = dir.names();
    saveGatewayHost(path, "10.0.0.99");
    EXPECT_EQ(testing::readBytes(path),
              "[DUN]\r\nGateway=10.0.0.99\r\n[Messages]\r\n0=" + std::string(300, 'm') + "\r\n");
    saveGatewayHost(path, "1");
    EXPECT_EQ(loadGatewayHost(path), "1");
    EXPECT_EQ(dir.names(), names);
}

TEST(HostileFile, APipeReadsAsNoFileWithoutWaiting) {
    const std::string path =
        "\\\\.\\pipe\\quillet-settings-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE pipe =
        ::CreateNamedPipeW(windows_text::widen(path).c_str(), PIPE_ACCESS_DUPLEX,
                           PIPE_TYPE_BYTE | PIPE_WAIT, PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    auto load = std::async(std::launch::async, [&path] { return loadGatewayHost(path); });
    const bool ready = load.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    ::CloseHandle(pipe); // ends a read that waits on it
    EXPECT_TRUE(ready);
    EXPECT_EQ(load.get(), "");
}

// Another program (an antivirus, the indexer) has the file open for a moment, letting others read
// and write it but not delete it: the save waits for it to let go.
TEST(HostileFile, AFileHeldOpenForAMomentIsStillReplaced) {
    testing::TempDir dir;
    const std::string path = dir.file("quillet.ini");
    testing::writeBytes(path, "[DUN]\r\nGateway=1\r\n");
    WindowsHandle held(::CreateFileW(windows_text::widen(path).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.valid());
    // Held until a little after the save has made its temporary file, so the replace meets it.
    auto release = std::async(std::launch::async, [&] {
        for (int wait = 0; wait < 5000 && dir.names().size() < 2; ++wait)
            ::Sleep(1);
        ::Sleep(100);
        held.reset();
    });
    saveGatewayHost(path, "2");
    release.get();
    EXPECT_EQ(loadGatewayHost(path), "2");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"quillet.ini"});
}

TEST(LeftoverTemporaries, ThoseOfARunningProcessStay) {
    testing::TempDir dir;
    const std::string running =
        dir.file(temporary_name::make("quillet.ini", ::GetCurrentProcessId(), 1));
    testing::writeBytes(running, "");
    saveGatewayHost(dir.file("quillet.ini"), "10.0.0.99");
    EXPECT_TRUE(testing::exists(running));
}

} // namespace
} // namespace quillet
