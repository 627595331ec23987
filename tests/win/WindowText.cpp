// Prints the texts of the controls of the shown top-level windows whose caption is the argument,
// one line each, in UTF-8: how the system tests read a message box under Wine, whose boxes copy
// nothing on Ctrl+C.
#include "ToolText.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK printChild(HWND child, LPARAM) {
    wchar_t kind[64]{};
    GetClassNameW(child, kind, 64);
    if (std::wstring(kind) == L"Static" && IsWindowVisible(child)) {
        const std::wstring text = textOf(child);
        if (!text.empty())
            std::printf("%s\n", utf8(text).c_str());
    }
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    const std::wstring caption = argv[1];
    HWND window = nullptr;
    int found = 0;
    while ((window = FindWindowExW(nullptr, window, nullptr, caption.c_str())) != nullptr) {
        if (!IsWindowVisible(window))
            continue;
        ++found;
        EnumChildWindows(window, &printChild, 0);
    }
    return found ? 0 : 1;
}
