// A taskbar of the system tests' own, for a shell that has ended (its explorer killed): it takes
// the window that Shell_NotifyIcon talks to, announces itself as every new taskbar does with the
// registered message "TaskbarCreated", and prints each icon request it then gets, one line each:
// "<add|modify|delete> <class of the icon's window> <callback message> <icon or -> <tooltip>",
// followed by "picture <width>x<height>" for a request that brings a picture. It runs until it is
// ended.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

// What Wine 8's Shell_NotifyIconW sends a taskbar in WM_COPYDATA, up to the picture's bits.
struct NotifyHead {
    LONG hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    WCHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    WCHAR szInfo[256];
    UINT uVersion;
    WCHAR szInfoTitle[64];
    DWORD dwInfoFlags;
    GUID guidItem;
    UINT width; // of the picture
    UINT height;
    UINT planes;
    UINT bpp;
};

std::string utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), size, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

const char* requestName(ULONG_PTR request) {
    switch (request) {
    case NIM_ADD:
        return "add";
    case NIM_MODIFY:
        return "modify";
    case NIM_DELETE:
        return "delete";
    default:
        return "other";
    }
}

LRESULT CALLBACK taskbarRoutine(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wParam, lParam);
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->cbData < sizeof(NotifyHead))
        return FALSE;
    const auto* head = static_cast<const NotifyHead*>(data->lpData);
    wchar_t kind[64]{};
    GetClassNameW(reinterpret_cast<HWND>(static_cast<LONG_PTR>(head->hWnd)), kind, 64);
    std::printf("%s %s %u %s %s\n", requestName(data->dwData), utf8(kind).c_str(),
                (head->uFlags & NIF_MESSAGE) ? head->uCallbackMessage : 0u,
                (head->uFlags & NIF_ICON) && data->cbData > sizeof(NotifyHead) ? "icon" : "-",
                (head->uFlags & NIF_TIP) ? utf8(head->szTip).c_str() : "");
    if ((head->uFlags & NIF_ICON) && data->cbData > sizeof(NotifyHead))
        std::printf("picture %ux%u\n", head->width, head->height);
    std::fflush(stdout);
    return TRUE;
}

} // namespace

int wmain() {
    WNDCLASSW taskbarClass{};
    taskbarClass.lpfnWndProc = taskbarRoutine;
    taskbarClass.lpszClassName = L"Shell_TrayWnd";
    if (!RegisterClassW(&taskbarClass) ||
        !CreateWindowExW(0, L"Shell_TrayWnd", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         nullptr, nullptr))
        return 1;
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
