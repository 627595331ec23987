// The start-up benchmark's baseline: the least a Win32 program does to put an icon into the
// tray (one hidden window, one Shell_NotifyIconW add); a right double click on it ends it.
#include <windows.h>

#include <shellapi.h>

namespace {
constexpr UINT callbackMessage = WM_USER + 100;

LRESULT CALLBACK routine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == callbackMessage && lParam == WM_RBUTTONDBLCLK) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &routine;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalTray";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"MinimalTray", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  instance, nullptr);
    NOTIFYICONDATAW icon{};
    icon.cbSize = NOTIFYICONDATAW_V1_SIZE;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    icon.uCallbackMessage = callbackMessage;
    icon.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    lstrcpyW(icon.szTip, L"Minimal");
    if (!Shell_NotifyIconW(NIM_ADD, &icon))
        return 1;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    Shell_NotifyIconW(NIM_DELETE, &icon);
    return 0;
}
