// Sends the tray icon's window the callback that the shell sends, in the layout of version 4 of
// the callbacks, when the user chooses the icon from the keyboard: "select" (Enter or Space) or
// "menu" (Shift+F10 or the menu key), with the icon's place X Y. How the system tests stand in
// for a notification area that Wine's shell cannot reach from the keyboard.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc != 4)
        return 2;
    const std::wstring what = argv[1];
    const UINT event = what == L"select" ? NIN_KEYSELECT : what == L"menu" ? WM_CONTEXTMENU : 0;
    HWND icon = FindWindowW(L"TTrayCompWindow", nullptr);
    if (!event || !icon)
        return 1;
    const auto x = static_cast<WORD>(std::wcstol(argv[2], nullptr, 10));
    const auto y = static_cast<WORD>(std::wcstol(argv[3], nullptr, 10));
    constexpr UINT trayCallbackMessage = WM_USER + 100;
    return PostMessageW(icon, trayCallbackMessage, MAKEWPARAM(x, y), MAKELPARAM(event, 1)) ? 0 : 1;
}
