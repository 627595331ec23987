// Prints what a shown top-level window whose caption is the argument is made of, one line each, in
// UTF-8: first "window <density> <outer width> <outer height> <client width> <client height>",
// then one for each child in the window's order, "<class>\t<left> <top> <width> <height>\t<name>\t
// <role>\t<text>". The name and role are what Active Accessibility tells a screen reader ("-"
// where it answers none). How the system tests measure the windows at each density under Wine.
#include "ToolText.h"

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>

namespace {

// One field of a line: no tabs or line breaks.
std::string field(const std::wstring& text) {
    std::string bytes = utf8(text);
    for (char& c : bytes)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return bytes;
}

// The accessible object's name and role, as a screen reader asks for them.
std::pair<std::string, std::string> accessible(HWND window) {
    // MinGW's import library gives IID_IAccessible a wrong value; the interface's own is right.
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return {"-", "-"};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string name = "-";
    BSTR text = nullptr;
    if (object->get_accName(self, &text) == S_OK && text) {
        name = field(text);
        SysFreeString(text);
    }
    std::string role = "-";
    VARIANT kind{};
    if (object->get_accRole(self, &kind) == S_OK && kind.vt == VT_I4) {
        wchar_t roleText[128]{};
        GetRoleTextW(static_cast<DWORD>(kind.lVal), roleText, 128);
        role = field(roleText);
    }
    object->Release();
    return {name, role};
}

HWND parentWindow = nullptr;

BOOL CALLBACK printChild(HWND child, LPARAM) {
    if (GetParent(child) != parentWindow)
        return TRUE;
    wchar_t kind[64]{};
    GetClassNameW(child, kind, 64);
    RECT bounds{};
    GetWindowRect(child, &bounds);
    MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&bounds), 2);
    const std::wstring text = textOf(child);
    const auto [name, role] = accessible(child);
    std::printf("%s\t%ld %ld %ld %ld\t%s\t%s\t%s\n", utf8(kind).c_str(), bounds.left, bounds.top,
                bounds.right - bounds.left, bounds.bottom - bounds.top, name.c_str(), role.c_str(),
                field(text).c_str());
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    SetProcessDPIAware(); // the windows' own pixels, not scaled ones
    CoInitialize(nullptr);
    HWND window = nullptr;
    while ((window = FindWindowExW(nullptr, window, nullptr, argv[1])) != nullptr)
        if (IsWindowVisible(window))
            break;
    if (!window)
        return 1;
    HDC screen = GetDC(nullptr);
    const int density = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    std::printf("window %d %ld %ld %ld %ld\n", density, outer.right - outer.left,
                outer.bottom - outer.top, client.right, client.bottom);
    parentWindow = window;
    EnumChildWindows(window, &printChild, 0);
    CoUninitialize();
    return 0;
}
