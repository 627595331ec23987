// The main of Windows tests that make top-level windows. Wine makes none without a display, so
// there the tests run again in a child on a desktop of their own, whose new shell takes Wine's
// null graphics driver (set for that moment in the prefix's registry, removed afterwards). Tests
// that run side by side in one prefix take turns at that: one that removed the setting while
// another's shell was still starting would leave that one with no driver at all.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

constexpr const wchar_t* driversKey = L"Software\\Wine\\Drivers";
constexpr const char* childMark = "QUILLET_TEST_DESKTOP";

bool needsOwnDesktop() {
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
    return wine && !std::getenv("DISPLAY") && !std::getenv(childMark);
}

// Held while this test's desktop uses the setting.
class DesktopTurn final {
public:
    DesktopTurn() : mutex_(CreateMutexW(nullptr, FALSE, L"QuilletTestDesktopTurn")) {
        if (mutex_)
            WaitForSingleObject(mutex_, INFINITE);
    }
    ~DesktopTurn() {
        if (mutex_) {
            ReleaseMutex(mutex_);
            CloseHandle(mutex_);
        }
    }
    DesktopTurn(const DesktopTurn&) = delete;
    DesktopTurn& operator=(const DesktopTurn&) = delete;

private:
    HANDLE mutex_;
};

int runOnOwnDesktop() {
    const DesktopTurn turn;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, driversKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return 1;
    RegSetValueExW(key, L"Graphics", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"null"),
                   sizeof L"null");
    SetEnvironmentVariableA(childMark, "1");
    std::wstring desktop = L"quillet-tests-" + std::to_wstring(GetCurrentProcessId());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.lpDesktop = desktop.data();
    PROCESS_INFORMATION child{};
    std::wstring command = GetCommandLineW();
    DWORD status = 1;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                       &child)) {
        WaitForSingleObject(child.hProcess, INFINITE);
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hThread);
        CloseHandle(child.hProcess);
    }
    RegDeleteValueW(key, L"Graphics");
    RegCloseKey(key);
    return static_cast<int>(status);
}

} // namespace

int main(int argc, char** argv) {
    if (needsOwnDesktop())
        return runOnOwnDesktop();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
